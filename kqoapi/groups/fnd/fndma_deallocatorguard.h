#pragma once

#include "kqoapi/groups/fnd/fndma_allocator.h"

namespace OstraneLP {

// Returns a block to its allocator when a constructor fails half way; release
// once the block has an owner.
class fndma_DeallocatorGuard {
public:
    fndma_DeallocatorGuard(void* address, fndma_Allocator* allocator)
        : d_address_p(address), d_allocator_p(allocator) {}
    ~fndma_DeallocatorGuard() {
        if (d_address_p != nullptr) d_allocator_p->deallocate(d_address_p);
    }
    fndma_DeallocatorGuard(const fndma_DeallocatorGuard&) = delete;
    fndma_DeallocatorGuard& operator=(const fndma_DeallocatorGuard&) = delete;

    void release() { d_address_p = nullptr; }

private:
    void* d_address_p;
    fndma_Allocator* d_allocator_p;
};

}  // namespace OstraneLP
