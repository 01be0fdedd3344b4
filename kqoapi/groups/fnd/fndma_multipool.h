#pragma once

#include "kqoapi/groups/fnd/fndma_allocator.h"
#include "kqoapi/groups/fnd/fndma_blocklist.h"
#include "kqoapi/groups/fnd/fndma_pool.h"
#include "kqoapi/groups/fnd/fnds_alignment.h"

namespace OstraneLP {

// A family of pools serving any size up to a limit: pool i takes sizes up to
// 8 << i; larger requests get blocks of their own. Each object carries a header
// just below the caller's address naming the pool that served it. Not
// thread-safe.
class fndma_Multipool {
public:
    // Pool sizes run up to 8 << (numPools - 1), which must fit a signed 32-bit
    // size: more pools than this are a bad_alloc.
    static constexpr int MAX_NUM_POOLS = 28;

    // Null means the default allocator.
    explicit fndma_Multipool(int numPools, fndma_Allocator* basicAllocator = nullptr);
    ~fndma_Multipool();
    fndma_Multipool(const fndma_Multipool&) = delete;
    fndma_Multipool& operator=(const fndma_Multipool&) = delete;

    // Maximally aligned memory of size bytes; null for a size of 0 or less.
    void* allocate(int size);
    // Null is ignored; oversized blocks go back upstream at once.
    void deallocate(void* address);
    // Makes sure the pool serving size has numObjects objects free.
    void reserveCapacity(int size, int numObjects);
    // Gives back everything handed out.
    void release();

    int numPools() const { return d_numPools; }
    int maxPooledObjectSize() const { return d_maxObjSize; }

private:
    struct Header {
        int d_poolIndex;  // -1 for a block of the block list
    };
    static constexpr int HEADER_SIZE =
        (static_cast<int>(sizeof(Header)) + fnds_Alignment::MAX_ALIGNMENT - 1) &
        -fnds_Alignment::MAX_ALIGNMENT;
    static constexpr int OVERSIZED = -1;

    static int poolIndex(int size);
    void destroyPools(int count);

    fndma_Pool* d_pools_p;
    int d_numPools;
    int d_maxObjSize;
    fndma_BlockList d_blockList;
    fndma_Allocator* d_allocator_p;
};

}  // namespace OstraneLP
