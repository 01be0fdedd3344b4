/*
 * Reads a block's items in order through a cursor kept in the block itself, so two readers of one
 * block share a position. UBlockFirst rewinds it, UBlockSizeOfNext looks without moving, and
 * UBlockNext copies an item and moves on.
 */
#include <cstring>

#include "kqoapi/api/ublock_exports.h"
#include "kqoapi/ublock/ublock_registry.h"

using kqoapi::UBlock;

extern "C" int UBlockFirst(UBlock* block) {
    if (!kqoapi::IsValidUBlock(block)) return kqoapi::kUBlockInvalid;
    block->cursor = block->first;
    return 0;
}

extern "C" int UBlockSizeOfNext(const UBlock* block) {
    if (!kqoapi::IsValidUBlock(block)) return kqoapi::kUBlockInvalid;
    if (block->cursor == nullptr) return kqoapi::kUBlockNoItem;
    return block->cursor->length;
}

extern "C" int UBlockNext(UBlock* block, int* size, void* buffer) {
    if (!kqoapi::IsValidUBlock(block) || size == nullptr || buffer == nullptr) {
        return kqoapi::kUBlockInvalid;
    }
    const kqoapi::UBlockItem* item = block->cursor;
    if (item == nullptr) {
        *size = 0;
        return kqoapi::kUBlockNoItem;
    }
    // Leaves the cursor and the size untouched, so the caller can retry the same item with a
    // larger buffer.
    if (*size < item->length) return kqoapi::kUBlockBufferTooSmall;
    std::memcpy(buffer, item->Bytes(), static_cast<std::size_t>(item->length));
    *size = item->length;
    block->cursor = item->next;
    return 0;
}
