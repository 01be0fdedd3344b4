/*
 * Allocates blocks with a self-checking header in front and keeps running totals. bMalloc returns
 * the address just past the header and bFree steps back by the same amount, so only pointers from
 * bMalloc may be passed to it.
 */
#include "kqoapi/monitor/memory.h"

#include <climits>
#include <cstdlib>

#include "kqoapi/monitor/current_context.h"
#include "kqoapi/trace/trace.h"

namespace kqoapi {
namespace {

constexpr long kHeaderSize = static_cast<long>(sizeof(BlockHeader));

MemoryStatistics g_statistics;

}  // namespace

void* bMalloc(long length) {
    if (length <= 0) return nullptr;
    // Adding the header to a length near LONG_MAX would overflow; such a request is set to
    // LONG_MAX and then refused without calling malloc.
    const long total = length <= LONG_MAX - kHeaderSize ? length + kHeaderSize : LONG_MAX;
    void* raw = total == LONG_MAX ? nullptr : std::malloc(static_cast<std::size_t>(total));
    if (raw == nullptr) {
        bTrace2("bMalloc !!! Cannot allocate %li bytes. Aborting... \n", total);
        return nullptr;
    }
    auto* header = static_cast<BlockHeader*>(raw);
    header->self = header;
    header->length = length;
    header->marker = kHeapBlockMarker;
    header->spare = 0;
    g_statistics.bytesAllocated += length;
    ++g_statistics.allocations;
    return header + 1;
}

void bFree(void* block) {
    if (block == nullptr) {
        bTrace2("bFree: !!! Address is NULL. Aborting... \n");
        return;
    }
    // Freeing the current context also clears it as current, or later calls would pick up a
    // released block.
    if (block == static_cast<void*>(CurrentContext())) SetCurrentContext(nullptr);
    auto* header = static_cast<BlockHeader*>(block) - 1;
    if (header->self != header) {
        bTrace2("bFree %p: !!! Memory integrity problem Addr=%p Size=%li \n",
                static_cast<void*>(header), static_cast<void*>(header->self), header->length);
        return;
    }
    // Counts the requested length, as bMalloc does, so the header is in neither total.
    g_statistics.bytesFreed += header->length;
    ++g_statistics.frees;
    header->self = nullptr;
    std::free(header);
}

const MemoryStatistics& GetMemoryStatistics() {
    return g_statistics;
}

}  // namespace kqoapi
