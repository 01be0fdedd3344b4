#pragma once

#include "kqoapi/groups/fnd/fndma_allocator.h"
#include "kqoapi/groups/fnd/fndma_simpleblocklist.h"

namespace OstraneLP {

// Objects of one size from chunks of an upstream allocator, handed out and
// taken back through a free list; the chunks go back only all at once. Not
// thread-safe.
class fndma_Pool {
public:
    // Chunks grow geometrically: 1, 2, 4, 8, 16, 32 objects, then 32 for ever.
    // Null means the default allocator.
    explicit fndma_Pool(int objectSize, fndma_Allocator* basicAllocator = nullptr);
    // numObjects objects a chunk; a negative count starts geometric growth
    // there (doubling up to 32 or more, then fixed at that size).
    fndma_Pool(int objectSize, int numObjects, fndma_Allocator* basicAllocator = nullptr);
    ~fndma_Pool();
    fndma_Pool(const fndma_Pool&) = delete;
    fndma_Pool& operator=(const fndma_Pool&) = delete;

    // One object of objectSize() bytes, maximally aligned.
    void* allocate();
    void deallocate(void* address);
    // Makes sure numObjects objects are free without a further chunk.
    void reserveCapacity(int numObjects);
    // Gives every chunk back; objects handed out are gone.
    void release();

    // The slot size: the requested size rounded up to the maximum alignment.
    int objectSize() const { return d_objectSize; }

private:
    struct Link {
        Link* d_next_p;
    };

    void replenish();
    // A chunk of numObjects slots threaded in address order in front of next.
    Link* threadChunk(int numObjects, Link* next);

    int d_objectSize;
    int d_numObjects;
    Link* d_freeList_p = nullptr;
    fndma_SimpleBlockList d_blockList;
};

}  // namespace OstraneLP
