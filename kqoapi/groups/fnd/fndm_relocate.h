#pragma once

#include <cstring>

namespace OstraneLP {

// The aggregates of the self-describing data hold nothing that points into
// the object itself, so they change place by their bytes: element
// descriptors move them that way, and assignments exchange a finished
// temporary with the target.
struct fndm_Relocate {
    // Exchanges the bytes of two live objects of such a type; each then owns
    // what the other owned.
    template <class TYPE>
    static void exchange(TYPE& lhs, TYPE& rhs) {
        alignas(TYPE) unsigned char held[sizeof(TYPE)];
        std::memcpy(held, static_cast<void*>(&lhs), sizeof(TYPE));
        std::memcpy(static_cast<void*>(&lhs), static_cast<void*>(&rhs), sizeof(TYPE));
        std::memcpy(static_cast<void*>(&rhs), held, sizeof(TYPE));
    }
};

}  // namespace OstraneLP
