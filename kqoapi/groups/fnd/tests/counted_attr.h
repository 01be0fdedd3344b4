#pragma once

#include <array>
#include <climits>

#include "kqoapi/groups/fnd/fndm_elemattr.h"
#include "kqoapi/groups/fnd/fndm_elemtype.h"

namespace OstraneLP {

// Descriptors of test values that count their constructions and destructions:
// an int in the first four bytes of a value of any size, printed as an INT.
struct CountedAttr {
    static inline int constructed = 0;
    static inline int destroyed = 0;

    static void resetCounts() { constructed = destroyed = 0; }

    static fndm_ElemAttr make(int type, int size) {
        fndm_ElemAttr attr = *fndm_ElemAttr::lookupTable()[fndm_ElemType::INT];
        attr.d_elemEnum = type;
        attr.d_size = size;
        attr.d_alignment = 8;
        attr.unsetConstruct = [](void* obj, int, fndma_Allocator*) {
            ++constructed;
            *static_cast<int*>(obj) = INT_MIN;
        };
        attr.copyConstruct = [](void* obj, const void* src, int, fndma_Allocator*) {
            ++constructed;
            *static_cast<int*>(obj) = *static_cast<const int*>(src);
        };
        attr.destroy = [](void*) { ++destroyed; };
        return attr;
    }

    // The library's descriptor table with some entries replaced: entry t of
    // the result describes type t for a table, choice or array built from it.
    struct Table {
        Table() {
            for (int t = 0; t < fndm_ElemType::NUM_TYPES; ++t)
                entries[t] = fndm_ElemAttr::lookupTable()[t];
        }
        const fndm_ElemAttr* const* get() const { return entries.data(); }
        std::array<const fndm_ElemAttr*, fndm_ElemType::NUM_TYPES> entries;
    };
};

}  // namespace OstraneLP
