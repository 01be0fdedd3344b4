#pragma once

#include <cstdint>

#include "kqoapi/ublock/ublock.h"

namespace kqoapi {

// Links a copy of length bytes behind the cursor item (in front of every item when there is no
// cursor) and makes it the cursor. 0, kUBlockBadLength for a length of 0 or less, or
// kUBlockNoMemory when the pool is exhausted or the serialised size would pass 2^31 - 1.
int UBlockInsertItem(UBlock& block, std::int32_t length, const unsigned char* data);

// Frees every item and leaves the block empty.
void UBlockFreeItems(UBlock& block);

}  // namespace kqoapi
