#pragma once

#include <climits>
#include <cstddef>

#include "kqoapi/groups/fnd/fndma_allocator.h"
#include "kqoapi/groups/fnd/fndma_default.h"
#include "kqoapi/groups/fnd/fndma_sizearith.h"
#include "kqoapi/groups/fnd/fnds_stdexceptiontranslator.h"

namespace OstraneLP {

// Lets standard containers take their memory from a library allocator.
template <class TYPE>
class fndma_StlAllocator {
public:
    using value_type = TYPE;

    // Null means the default allocator.
    fndma_StlAllocator(fndma_Allocator* allocator = nullptr)  // NOLINT: converts on purpose
        : d_allocator_p(fndma_Default::allocator(allocator)) {}
    template <class OTHER>
    fndma_StlAllocator(const fndma_StlAllocator<OTHER>& other)  // NOLINT
        : d_allocator_p(other.allocator()) {}

    // Block sizes are signed 32-bit: a larger request is a bad_alloc.
    TYPE* allocate(std::size_t count) {
        if (count > static_cast<std::size_t>(INT_MAX)) fnds_StdExceptionTranslator::throwBadAlloc();
        const int bytes =
            fndma_SizeArith::multiply(static_cast<int>(count), static_cast<int>(sizeof(TYPE)));
        void* block = d_allocator_p->allocate(bytes);
        if (block == nullptr) fnds_StdExceptionTranslator::throwBadAlloc();
        return static_cast<TYPE*>(block);
    }
    void deallocate(TYPE* address, std::size_t) { d_allocator_p->deallocate(address); }

    fndma_Allocator* allocator() const { return d_allocator_p; }

    template <class OTHER>
    bool operator==(const fndma_StlAllocator<OTHER>& other) const {
        return d_allocator_p == other.allocator();
    }

private:
    fndma_Allocator* d_allocator_p;
};

}  // namespace OstraneLP
