/*
 * Creates, fills and deletes message blocks. A new block is registered before the caller sees it,
 * and the other calls refuse a block that fails the validity check.
 */
#include "kqoapi/api/ublock_exports.h"
#include "kqoapi/monitor/memory.h"
#include "kqoapi/ublock/ublock_items.h"
#include "kqoapi/ublock/ublock_registry.h"

using kqoapi::UBlock;

extern "C" UBlock* UBlockNew() {
    auto* block = static_cast<UBlock*>(kqoapi::bMalloc(static_cast<long>(sizeof(UBlock))));
    if (block == nullptr) return nullptr;
    *block = UBlock{kqoapi::kUBlockMagic, 0, 0, nullptr, nullptr};
    // A block that can't be registered is freed again, so a null result leaves the caller nothing
    // to release.
    if (!kqoapi::RegisterUBlock(block)) {
        kqoapi::bFree(block);
        return nullptr;
    }
    return block;
}

extern "C" int UBlockAdd(UBlock* block, int length, const void* data) {
    if (!kqoapi::IsValidUBlock(block) || data == nullptr) return kqoapi::kUBlockInvalid;
    return kqoapi::UBlockInsertItem(*block, length, static_cast<const unsigned char*>(data));
}

extern "C" int UBlockDelete(UBlock* block) {
    if (!kqoapi::IsValidUBlock(block)) return kqoapi::kUBlockInvalid;
    // The items are freed while the block still leads to them; the block's own memory goes last,
    // because marking and unregistering still use it.
    kqoapi::UBlockFreeItems(*block);
    block->magic = kqoapi::kUBlockDeletedMagic;
    kqoapi::UnregisterUBlock(block);
    kqoapi::bFree(block);
    return 0;
}
