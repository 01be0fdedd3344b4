#pragma once

#include "kqoapi/groups/fnd/fndma_allocator.h"
#include "kqoapi/groups/fnd/fnds_alignment.h"

namespace OstraneLP {

// Blocks from an upstream allocator that are only ever given back all at once.
// Each block starts with a header (padded to the maximum alignment) that links
// it to the next; the caller's memory follows the header.
class fndma_SimpleBlockList {
public:
    // Null means the default allocator.
    explicit fndma_SimpleBlockList(fndma_Allocator* basicAllocator = nullptr);
    ~fndma_SimpleBlockList();
    fndma_SimpleBlockList(const fndma_SimpleBlockList&) = delete;
    fndma_SimpleBlockList& operator=(const fndma_SimpleBlockList&) = delete;

    // Maximally aligned memory of size bytes; null for a size of 0. A size
    // that cannot carry the header is a bad_alloc.
    void* allocate(int size);
    // Returns every block to the upstream allocator.
    void release();

    fndma_Allocator* allocator() const { return d_allocator_p; }

private:
    struct Block {
        Block* d_next_p;
    };
    static constexpr int HEADER_SIZE =
        (static_cast<int>(sizeof(Block)) + fnds_Alignment::MAX_ALIGNMENT - 1) &
        -fnds_Alignment::MAX_ALIGNMENT;

    Block* d_head_p = nullptr;
    fndma_Allocator* d_allocator_p;
};

}  // namespace OstraneLP
