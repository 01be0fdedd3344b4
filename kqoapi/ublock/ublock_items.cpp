#include <climits>
#include <cstring>

#include "kqoapi/monitor/memory.h"
#include "kqoapi/ublock/ublock_items.h"

namespace kqoapi {

int UBlockInsertItem(UBlock& block, std::int32_t length, const unsigned char* data) {
    if (length <= 0) return kUBlockBadLength;
    const std::int64_t bytes =
        static_cast<std::int64_t>(block.bytes) + length + kUBlockItemHeaderSize;
    if (bytes > INT32_MAX - kUBlockHeaderSize) return kUBlockNoMemory;
    auto* item = static_cast<UBlockItem*>(bMalloc(static_cast<long>(sizeof(UBlockItem)) + length));
    if (item == nullptr) return kUBlockNoMemory;
    item->length = length;
    std::memcpy(item->Bytes(), data, static_cast<std::size_t>(length));
    // Without a cursor (a new block, or one read to its end) the new item goes in front of the
    // others rather than in place of them.
    UBlockItem*& link = block.cursor != nullptr ? block.cursor->next : block.first;
    item->next = link;
    link = item;
    block.cursor = item;
    ++block.count;
    block.bytes = static_cast<std::int32_t>(bytes);
    return 0;
}

void UBlockFreeItems(UBlock& block) {
    for (UBlockItem* item = block.first; item != nullptr;) {
        UBlockItem* const next = item->next;
        bFree(item);
        item = next;
    }
    block.first = nullptr;
    block.cursor = nullptr;
    block.count = 0;
    block.bytes = 0;
}

}  // namespace kqoapi
