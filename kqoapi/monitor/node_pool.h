#pragma once

#include <cstdint>

namespace kqoapi {

// A block of equal-sized elements handed out one at a time; blocks of the same shape are
// chained when the first runs out.
struct NodePoolBlock {
    NodePoolBlock* next;
    long elementSize;
    long count;
    void* firstFree;
    void* lastFree;
    long freeCount;
};

inline constexpr std::uint32_t kFreeElementMarker = 0xCDCDCDCD;

// Elements hold at least a free-list link and the free marker, and keep pointer alignment,
// so the element size may come out larger than asked for.
long NodePoolElementSize(long requested);

// Null when count or size is 0 or less or memory runs out.
NodePoolBlock* NodePoolCreate(long count, long elementSize);
// A zeroed element, or null when no further block can be made.
void* NodePoolAllocate(NodePoolBlock* pool);
// 0, or -1996 when the address isn't an element of the pool or is already free.
int NodePoolFree(NodePoolBlock* pool, void* element);
// Frees every block of the pool.
void NodePoolDestroy(NodePoolBlock* pool);

// The library's pools of list nodes, list heads and hash entries, made on first use.
NodePoolBlock* ListNodePool();
NodePoolBlock* ListHeadPool();
NodePoolBlock* HashEntryPool();

}  // namespace kqoapi
