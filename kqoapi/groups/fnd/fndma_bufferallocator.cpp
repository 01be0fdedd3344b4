/*
 * Serves requests by moving a cursor forward through a fixed buffer, skipping the bytes needed for
 * alignment. The member allocate passes its own cursor to the static functions, which hold no
 * state and also work on a caller's buffer and cursor. A request that does not fit goes to the
 * callback, or throws when there is none. Since deallocate does nothing, blocks from the callback
 * are not freed through this allocator either.
 */
#include "kqoapi/groups/fnd/fndma_bufferallocator.h"

#include <cstdint>
#include <cstdio>

#include "kqoapi/groups/fnd/fnds_alignment.h"
#include "kqoapi/groups/fnd/fnds_stdassert.h"
#include "kqoapi/groups/fnd/fnds_stdexceptiontranslator.h"

namespace OstraneLP {

fndma_BufferAllocator::fndma_BufferAllocator(char* buffer, int bufferSize,
                                             AllocCallback allocCallback)
    : fndma_BufferAllocator(buffer, bufferSize, MAXIMUM_ALIGNMENT, allocCallback) {}

fndma_BufferAllocator::fndma_BufferAllocator(char* buffer, int bufferSize,
                                             AlignmentStrategy strategy,
                                             AllocCallback allocCallback)
    : d_buffer_p(buffer),
      d_bufferSize(bufferSize),
      d_strategy(strategy),
      d_allocCallback(allocCallback) {}

fndma_BufferAllocator::~fndma_BufferAllocator() = default;

void* fndma_BufferAllocator::allocate(int size) {
    FNDS_STDASSERT(0 <= size);
    // Size 0 is handled here because allocateFromBuffer also answers it with null, which below
    // means that the buffer is used up.
    if (size == 0) return nullptr;
    void* block = allocateFromBuffer(&d_cursor, d_buffer_p, d_bufferSize, size, d_strategy);
    if (block != nullptr) return block;
    if (d_allocCallback == nullptr) fnds_StdExceptionTranslator::throwBadAlloc();
    // The callback's result is passed on unchecked, so a null from it reaches the caller.
    return d_allocCallback(size);
}

void fndma_BufferAllocator::print() const {
    std::printf(
        "buffer address      = %p\nbuffer size         = %d\ncursor position     = %d\n"
        "allocation function = %p\nalignment strategy  = %s\n",
        static_cast<void*>(d_buffer_p), d_bufferSize, d_cursor,
        reinterpret_cast<void*>(d_allocCallback),
        d_strategy == MAXIMUM_ALIGNMENT ? "MAXIMUM_ALIGNMENT" : "NATURAL_ALIGNMENT");
    std::fflush(stdout);
}

void* fndma_BufferAllocator::allocateFromBuffer(int* cursor, char* buffer, int bufSize, int size,
                                                AlignmentStrategy strategy) {
    FNDS_STDASSERT(cursor);
    FNDS_STDASSERT(buffer);
    FNDS_STDASSERT(0 <= bufSize);
    FNDS_STDASSERT(0 <= size);
    if (size == 0) return nullptr;
    const int alignment = strategy == NATURAL_ALIGNMENT
                              ? fnds_Alignment::calculateAlignmentFromSize(size)
                              : fnds_Alignment::MAX_ALIGNMENT;
    return allocateFromBufferAligned(cursor, buffer, bufSize, size, alignment);
}

void* fndma_BufferAllocator::allocateFromBufferAligned(int* cursor, char* buffer, int bufSize,
                                                       int size, int alignment) {
    FNDS_STDASSERT(0 < alignment);
    FNDS_STDASSERT(alignment <= fnds_Alignment::MAX_ALIGNMENT);
    // Widened: a cursor or size near INT_MAX must not wrap past the end test.
    const std::int64_t offset = std::int64_t{*cursor} + fnds_Alignment::calculateAlignmentOffset(
                                                            buffer + *cursor, alignment);
    // With a buffer aligned to 8, a cursor of 5, size 4 and alignment 8, the offset is 8 and the
    // cursor becomes 12. With a bufSize of 11 the result is null and the cursor stays at 5, so a
    // smaller request may still fit later.
    if (offset + size > bufSize) return nullptr;
    *cursor = static_cast<int>(offset + size);
    return buffer + offset;
}

}  // namespace OstraneLP
