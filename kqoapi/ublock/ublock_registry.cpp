/*
 * Keeps the set of live blocks, so that validity is decided by looking up the address before the
 * block is read.
 */
#include <new>
#include <unordered_set>

#include "kqoapi/ublock/ublock_registry.h"

namespace kqoapi {
namespace {

std::unordered_set<const UBlock*>& LiveBlocks() {
    static std::unordered_set<const UBlock*> blocks;
    return blocks;
}

}  // namespace

bool IsValidUBlock(const UBlock* block) {
    if (block == nullptr || LiveBlocks().count(block) == 0) return false;
    return block->magic == kUBlockMagic && block->count >= 0 && block->bytes >= 0;
}

bool RegisterUBlock(const UBlock* block) {
    // Running out of memory becomes a plain false, so no exception reaches the caller.
    try {
        LiveBlocks().insert(block);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

void UnregisterUBlock(const UBlock* block) {
    LiveBlocks().erase(block);
}

}  // namespace kqoapi
