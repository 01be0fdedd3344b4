#pragma once

#include "kqoapi/groups/fnd/fndma_allocator.h"

namespace OstraneLP {

// Carves blocks out of a caller's buffer, front to back; nothing is ever given
// back. When the buffer is used up, an optional callback serves the request.
class fndma_BufferAllocator : public fndma_Allocator {
public:
    enum AlignmentStrategy { MAXIMUM_ALIGNMENT = 0, NATURAL_ALIGNMENT = 1 };
    using AllocCallback = void* (*)(int size);

    fndma_BufferAllocator(char* buffer, int bufferSize, AllocCallback allocCallback = nullptr);
    fndma_BufferAllocator(char* buffer, int bufferSize, AlignmentStrategy strategy,
                          AllocCallback allocCallback = nullptr);
    ~fndma_BufferAllocator() override;

    // size bytes from the buffer, else from the callback; without a callback a
    // used-up buffer is a bad_alloc. Null for a size of 0.
    void* allocate(int size) override;
    void deallocate(void*) override {}

    // The state on standard output.
    void print() const;

    // size bytes at the next offset of buffer + *cursor aligned for strategy;
    // null, with the cursor untouched, when they do not fit in bufSize or size
    // is 0.
    static void* allocateFromBuffer(int* cursor, char* buffer, int bufSize, int size,
                                    AlignmentStrategy strategy);
    // The same with an explicit alignment: a power of two up to the maximum.
    static void* allocateFromBufferAligned(int* cursor, char* buffer, int bufSize, int size,
                                           int alignment);

private:
    char* d_buffer_p;
    int d_bufferSize;
    int d_cursor = 0;
    AlignmentStrategy d_strategy;
    AllocCallback d_allocCallback;
};

}  // namespace OstraneLP
