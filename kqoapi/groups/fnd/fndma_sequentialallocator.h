#pragma once

#include "kqoapi/groups/fnd/fndma_managedallocator.h"
#include "kqoapi/groups/fnd/fndma_sequentialpool.h"

namespace OstraneLP {

// The allocator protocol over a sequential pool: deallocate does nothing and
// release gives everything back. Not thread-safe.
class fndma_SequentialAllocator : public fndma_ManagedAllocator {
public:
    using AlignmentStrategy = fndma_SequentialPool::AlignmentStrategy;

    // Natural alignment; null means the default allocator.
    explicit fndma_SequentialAllocator(fndma_Allocator* basicAllocator = nullptr)
        : d_pool(basicAllocator) {}
    fndma_SequentialAllocator(AlignmentStrategy strategy, fndma_Allocator* basicAllocator = nullptr)
        : d_pool(strategy, basicAllocator) {}
    ~fndma_SequentialAllocator() override;

    void* allocate(int size) override { return d_pool.allocate(size); }
    void deallocate(void*) override {}
    void release() override { d_pool.release(); }
    virtual void reserveCapacity(int numBytes) { d_pool.reserveCapacity(numBytes); }

private:
    fndma_SequentialPool d_pool;
};

}  // namespace OstraneLP
