#pragma once

#include "kqoapi/groups/fnd/fndma_allocator.h"
#include "kqoapi/groups/fnd/fndma_bufferallocator.h"
#include "kqoapi/groups/fnd/fndma_simpleblocklist.h"

namespace OstraneLP {

// Carves requests out of ever larger buffers taken from an upstream
// allocator; memory goes back only all at once. Not thread-safe.
class fndma_SequentialPool {
public:
    using AlignmentStrategy = fndma_BufferAllocator::AlignmentStrategy;

    // Natural alignment; null means the default allocator.
    explicit fndma_SequentialPool(fndma_Allocator* basicAllocator = nullptr);
    fndma_SequentialPool(AlignmentStrategy strategy, fndma_Allocator* basicAllocator = nullptr);
    fndma_SequentialPool(const fndma_SequentialPool&) = delete;
    fndma_SequentialPool& operator=(const fndma_SequentialPool&) = delete;

    // Null for a size of 0.
    void* allocate(int size);
    // Makes sure numBytes can be carved from the current buffer.
    void reserveCapacity(int numBytes);
    void release();

private:
    static constexpr int INITIAL_BUFFER_SIZE = 32;
    // Requests this large arriving with no buffer get a block of their own.
    static constexpr int DEDICATED_BLOCK_SIZE = 64;

    void* carve(int size);
    void newBuffer(int size);

    int d_cursor = 0;
    char* d_buffer_p = nullptr;
    int d_bufSize = 0;
    int d_nextBufferSize = INITIAL_BUFFER_SIZE;
    AlignmentStrategy d_strategy;
    fndma_SimpleBlockList d_blockList;
};

}  // namespace OstraneLP
