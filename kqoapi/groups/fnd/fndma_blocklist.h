#pragma once

#include "kqoapi/groups/fnd/fndma_allocator.h"
#include "kqoapi/groups/fnd/fnds_alignment.h"

namespace OstraneLP {

// Blocks from an upstream allocator that can be given back one by one or all
// at once. Each block's header links it both ways, so a block unlinks itself
// without a search.
class fndma_BlockList {
public:
    // Null means the default allocator.
    explicit fndma_BlockList(fndma_Allocator* basicAllocator = nullptr);
    ~fndma_BlockList();
    fndma_BlockList(const fndma_BlockList&) = delete;
    fndma_BlockList& operator=(const fndma_BlockList&) = delete;

    // Maximally aligned memory of size bytes; null for a size of 0. A size
    // that cannot carry the header is a bad_alloc.
    void* allocate(int size);
    // Unlinks the block and returns it upstream at once; null is ignored.
    void deallocate(void* address);
    // Returns every block to the upstream allocator.
    void release();

private:
    struct Block {
        Block* d_next_p;
        Block** d_addrPrevNext;  // the list head or the previous block's d_next_p
    };
    static constexpr int HEADER_SIZE =
        (static_cast<int>(sizeof(Block)) + fnds_Alignment::MAX_ALIGNMENT - 1) &
        -fnds_Alignment::MAX_ALIGNMENT;

    Block* d_head_p = nullptr;
    fndma_Allocator* d_allocator_p;
};

}  // namespace OstraneLP
