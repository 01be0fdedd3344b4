/*
 * Hands out elements of one size from blocks obtained with bMalloc, each block being a header
 * followed directly by its elements. Free elements are linked through their own first bytes, so
 * the free list needs no storage of its own. Taking pops the head and freeing appends at the tail,
 * so the element freed longest ago is reused first. A pool is known by its first block; blocks
 * added later hang behind it and are given back only when the whole pool is destroyed.
 */
#include "kqoapi/monitor/node_pool.h"

#include <climits>
#include <cstddef>
#include <cstring>

#include "kqoapi/monitor/hash_map.h"
#include "kqoapi/monitor/list.h"
#include "kqoapi/monitor/memory.h"

namespace kqoapi {
namespace {

struct FreeElement {
    void* next;
    std::uint32_t marker;
};

constexpr long kListNodeCount = 12260;
constexpr long kListHeadCount = 12260;
constexpr long kHashEntryCount = 18400;

char* Elements(NodePoolBlock* block) {
    return reinterpret_cast<char*>(block + 1);
}

bool MarkedFree(const char* element) {
    std::uint32_t marker = 0;
    std::memcpy(&marker, element + offsetof(FreeElement, marker), sizeof marker);
    return marker == kFreeElementMarker;
}

// Wiping comes first because it would otherwise erase the marker and link set below it.
void PushFree(NodePoolBlock* block, char* element) {
    std::memset(element, 0, static_cast<std::size_t>(block->elementSize));
    auto* free = reinterpret_cast<FreeElement*>(element);
    free->marker = kFreeElementMarker;
    free->next = nullptr;
    if (block->lastFree != nullptr) {
        static_cast<FreeElement*>(block->lastFree)->next = element;
    } else {
        block->firstFree = element;
    }
    block->lastFree = element;
    ++block->freeCount;
}

// The block must have a free element: firstFree is followed without a check.
void* TakeFree(NodePoolBlock* block) {
    auto* element = static_cast<FreeElement*>(block->firstFree);
    block->firstFree = element->next;
    if (block->firstFree == nullptr) block->lastFree = nullptr;
    --block->freeCount;
    // Wiping also removes the free marker, so that NodePoolFree accepts the element later. It has
    // to come after the link was read above.
    std::memset(static_cast<void*>(element), 0, static_cast<std::size_t>(block->elementSize));
    return element;
}

NodePoolBlock* NewBlock(long count, long elementSize) {
    const long header = static_cast<long>(sizeof(NodePoolBlock));
    // Dividing instead of multiplying keeps the size computed below from overflowing; elementSize
    // is above 0 here because NodePoolCreate refuses anything else.
    if (count > (LONG_MAX - header) / elementSize) return nullptr;
    void* memory = bMalloc(header + count * elementSize);
    if (memory == nullptr) return nullptr;
    auto* block = static_cast<NodePoolBlock*>(memory);
    *block = NodePoolBlock{nullptr, elementSize, count, nullptr, nullptr, 0};
    for (long i = 0; i < count; ++i) PushFree(block, Elements(block) + i * elementSize);
    return block;
}

// A failed creation leaves the pointer null, so the next call tries again.
NodePoolBlock* SharedPool(NodePoolBlock*& pool, long count, long elementSize) {
    if (pool == nullptr) pool = NodePoolCreate(count, elementSize);
    return pool;
}

}  // namespace

// With 8-byte pointers a FreeElement takes 16 bytes, so a request for 5 gives 16, and one for 20
// gives 27 / 8 * 8 = 24.
long NodePoolElementSize(long requested) {
    constexpr long kAlign = alignof(FreeElement);
    const long size = requested < static_cast<long>(sizeof(FreeElement))
                          ? static_cast<long>(sizeof(FreeElement))
                          : requested;
    return (size + kAlign - 1) / kAlign * kAlign;
}

NodePoolBlock* NodePoolCreate(long count, long elementSize) {
    // The upper bound leaves room for rounding the size up without overflow.
    if (count <= 0 || elementSize <= 0 || elementSize > LONG_MAX / 2) return nullptr;
    return NewBlock(count, NodePoolElementSize(elementSize));
}

void* NodePoolAllocate(NodePoolBlock* pool) {
    if (pool == nullptr) return nullptr;
    NodePoolBlock* last = pool;
    for (NodePoolBlock* block = pool; block != nullptr; block = block->next) {
        if (block->freeCount > 0) return TakeFree(block);
        last = block;
    }
    // The loop has passed every block, so last is the end of the chain. If no block can be made,
    // the chain stays as it was.
    last->next = NewBlock(pool->count, pool->elementSize);
    return last->next != nullptr ? TakeFree(last->next) : nullptr;
}

int NodePoolFree(NodePoolBlock* pool, void* element) {
    const auto address = reinterpret_cast<std::uintptr_t>(element);
    for (NodePoolBlock* block = pool; block != nullptr; block = block->next) {
        const auto first = reinterpret_cast<std::uintptr_t>(Elements(block));
        const auto size = static_cast<std::uintptr_t>(block->elementSize);
        if (address < first || address >= first + size * static_cast<std::uintptr_t>(block->count))
            continue;
        // An address inside the block must also be the start of an element: with size 24, offset
        // 48 passes and offset 30 leaves 6 and is refused.
        if ((address - first) % size != 0 || MarkedFree(static_cast<char*>(element))) return -1996;
        PushFree(block, static_cast<char*>(element));
        return 0;
    }
    return -1996;
}

void NodePoolDestroy(NodePoolBlock* pool) {
    while (pool != nullptr) {
        NodePoolBlock* next = pool->next;
        bFree(pool);
        pool = next;
    }
}

NodePoolBlock* ListNodePool() {
    static NodePoolBlock* pool = nullptr;
    return SharedPool(pool, kListNodeCount, sizeof(ListNode));
}

NodePoolBlock* ListHeadPool() {
    static NodePoolBlock* pool = nullptr;
    return SharedPool(pool, kListHeadCount, sizeof(ListHead));
}

NodePoolBlock* HashEntryPool() {
    static NodePoolBlock* pool = nullptr;
    return SharedPool(pool, kHashEntryCount, sizeof(HashEntry));
}

}  // namespace kqoapi
