#pragma once

#include <cstddef>
#include <cstdint>

namespace kqoapi {

// The checked header in front of every block of bMalloc. Its size follows the platform's
// pointer size and keeps the caller's memory aligned as the heap's own is.
struct alignas(std::max_align_t) BlockHeader {
    BlockHeader* self;  // the header's own address: the integrity check
    long length;        // requested length
    std::int32_t marker;
    std::int32_t spare;
};

inline constexpr std::int32_t kHeapBlockMarker = 1234;

struct MemoryStatistics {
    long bytesAllocated = 0;
    long allocations = 0;
    long bytesFreed = 0;
    long frees = 0;
};

// A block of length bytes behind a checked header; null for a length of 0 or less or when the
// heap is exhausted.
void* bMalloc(long length);
// Frees a block of bMalloc. A block whose header no longer names itself is reported and kept:
// handing a damaged block to the heap would spread the damage.
void bFree(void* block);

const MemoryStatistics& GetMemoryStatistics();

}  // namespace kqoapi
