#pragma once

#include <new>
#include <utility>

#include "kqoapi/groups/ctq/ctqma_sharedptrrep.h"

namespace OstraneLP {

// For shared pointers to memory somebody else owns: the count goes, the
// memory stays.
struct ctqma_SharedPtrNilDeleter {
    void operator()(const void*) const {}
};

// A representation of an object held elsewhere, handed to DELETER when the
// last reference goes.
template <class TYPE, class DELETER>
class ctqma_SharedPtr_RepImpl : public ctqma_SharedPtr_Rep {
public:
    // In a block of allocator (which must not be null). If that allocation
    // fails, the object is handed to the deleter before the failure goes on.
    static ctqma_SharedPtr_RepImpl* create(TYPE* ptr, DELETER deleter, fndma_Allocator* allocator) {
        void* block = nullptr;
        try {
            block = allocator->allocate(static_cast<int>(sizeof(ctqma_SharedPtr_RepImpl)));
            if (block == nullptr) throw std::bad_alloc();
        } catch (...) {
            deleter(ptr);
            throw;
        }
        return new (block) ctqma_SharedPtr_RepImpl(ptr, std::move(deleter), allocator);
    }

    TYPE* ptr() const { return d_ptr_p; }

private:
    ctqma_SharedPtr_RepImpl(TYPE* ptr, DELETER deleter, fndma_Allocator* allocator)
        : ctqma_SharedPtr_Rep(allocator), d_ptr_p(ptr), d_deleter(std::move(deleter)) {}
    ~ctqma_SharedPtr_RepImpl() override { d_deleter(d_ptr_p); }

    TYPE* d_ptr_p;
    DELETER d_deleter;
};

}  // namespace OstraneLP
