#pragma once

#include <new>
#include <type_traits>

#include "kqoapi/groups/ctq/ctqma_sharedptrrep.h"
#include "kqoapi/groups/fnd/fndma_sizearith.h"

namespace OstraneLP {

// A representation followed, in the same block, by the elements it owns:
// one allocation for the count and the data.
template <class TYPE>
class ctqma_SharedPtr_InplaceRepImpl : public ctqma_SharedPtr_Rep {
    static_assert(std::is_trivially_destructible_v<TYPE> && std::is_trivially_constructible_v<TYPE>,
                  "the elements are left uninitialised and never destroyed");
    static_assert(alignof(TYPE) <= alignof(ctqma_SharedPtr_Rep));

public:
    // A representation with room for count uninitialised elements, in a block
    // of allocator (which must not be null). Throws bad_alloc when the block
    // size does not fit.
    static ctqma_SharedPtr_InplaceRepImpl* create(int count, fndma_Allocator* allocator) {
        const int bytes =
            fndma_SizeArith::add(static_cast<int>(sizeof(ctqma_SharedPtr_InplaceRepImpl)),
                                 fndma_SizeArith::multiply(count, static_cast<int>(sizeof(TYPE))));
        void* block = allocator->allocate(bytes);
        if (block == nullptr) throw std::bad_alloc();
        return new (block) ctqma_SharedPtr_InplaceRepImpl(allocator);
    }

    TYPE* ptr() { return reinterpret_cast<TYPE*>(this + 1); }

private:
    explicit ctqma_SharedPtr_InplaceRepImpl(fndma_Allocator* allocator)
        : ctqma_SharedPtr_Rep(allocator) {}
    ~ctqma_SharedPtr_InplaceRepImpl() override = default;
};

}  // namespace OstraneLP
