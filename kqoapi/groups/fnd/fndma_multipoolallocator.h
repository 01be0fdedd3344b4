/*
 * Adapts a multipool to the managed allocator interface by forwarding each call to the one it
 * owns.
 */
#pragma once

#include "kqoapi/groups/fnd/fndma_managedallocator.h"
#include "kqoapi/groups/fnd/fndma_multipool.h"

namespace OstraneLP {

// The allocator protocol over a multipool. Not thread-safe.
class fndma_MultipoolAllocator : public fndma_ManagedAllocator {
public:
    // Null means the default allocator.
    explicit fndma_MultipoolAllocator(int numPools, fndma_Allocator* basicAllocator = nullptr)
        : d_multipool(numPools, basicAllocator) {}
    ~fndma_MultipoolAllocator() override;

    void* allocate(int size) override { return d_multipool.allocate(size); }
    void deallocate(void* address) override { d_multipool.deallocate(address); }
    void release() override { d_multipool.release(); }
    // Size must not exceed the multipool's largest pooled size; unlike allocate, this has no
    // oversized path.
    void reserveCapacity(int size, int numObjects) {
        d_multipool.reserveCapacity(size, numObjects);
    }

private:
    // Its destructor gives back outstanding blocks together with the allocator.
    fndma_Multipool d_multipool;
};

}  // namespace OstraneLP
