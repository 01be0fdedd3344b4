/*
 * Hands out memory by advancing a cursor through the current buffer, and takes a larger buffer
 * when a request does not fit. The block list owns each buffer and dedicated block until release,
 * so replacing a buffer leaves earlier allocations valid.
 */
#include "kqoapi/groups/fnd/fndma_sequentialpool.h"

#include "kqoapi/groups/fnd/fndma_growthutil.h"
#include "kqoapi/groups/fnd/fnds_stdassert.h"

namespace OstraneLP {

fndma_SequentialPool::fndma_SequentialPool(fndma_Allocator* basicAllocator)
    : fndma_SequentialPool(fndma_BufferAllocator::NATURAL_ALIGNMENT, basicAllocator) {}

fndma_SequentialPool::fndma_SequentialPool(AlignmentStrategy strategy,
                                           fndma_Allocator* basicAllocator)
    : d_strategy(strategy), d_blockList(basicAllocator) {}

void* fndma_SequentialPool::carve(int size) {
    return fndma_BufferAllocator::allocateFromBuffer(&d_cursor, d_buffer_p, d_bufSize, size,
                                                     d_strategy);
}

// What is left of the old buffer is not used again. Members change only after the allocation
// succeeds, so a throw keeps the old buffer usable. With a next size of 32, a request for 100 gets
// 128 bytes.
void fndma_SequentialPool::newBuffer(int size) {
    const int bufSize = fndma_GrowthUtil::doubleUntil(d_nextBufferSize, size);
    d_buffer_p = static_cast<char*>(d_blockList.allocate(bufSize));
    d_bufSize = bufSize;
    d_cursor = 0;
}

void* fndma_SequentialPool::allocate(int size) {
    FNDS_STDASSERT(0 <= size);
    if (size == 0) return nullptr;
    if (d_buffer_p != nullptr) {
        if (void* block = carve(size)) return block;
    } else if (size >= DEDICATED_BLOCK_SIZE) {
        // The pool still has no buffer afterwards, and the next buffer size is unchanged.
        return d_blockList.allocate(size);
    }
    newBuffer(size);
    d_nextBufferSize = fndma_GrowthUtil::doubled(d_bufSize);
    return carve(size);
}

void fndma_SequentialPool::reserveCapacity(int numBytes) {
    FNDS_STDASSERT(0 <= numBytes);
    if (numBytes == 0) return;
    if (d_buffer_p != nullptr) {
        // Tries the carve on a copy of the cursor, so the check consumes nothing.
        int cursor = d_cursor;
        if (fndma_BufferAllocator::allocateFromBuffer(&cursor, d_buffer_p, d_bufSize, numBytes,
                                                      d_strategy)) {
            return;
        }
    }
    newBuffer(numBytes);
    d_nextBufferSize = fndma_GrowthUtil::doubled(d_nextBufferSize);
}

void fndma_SequentialPool::release() {
    d_blockList.release();
    d_cursor = 0;
    d_buffer_p = nullptr;
    d_bufSize = 0;
    // Growth starts over, as in a new pool.
    d_nextBufferSize = INITIAL_BUFFER_SIZE;
}

}  // namespace OstraneLP
