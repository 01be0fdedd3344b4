#pragma once

#include "kqoapi/ublock/ublock.h"

namespace kqoapi {

// A block of UBlockNew not yet deleted, with its magic and non-negative counts. Blocks are
// looked up before they are read, so a deleted or foreign pointer is refused without touching
// the memory it points at.
bool IsValidUBlock(const UBlock* block);
// False when the block could not be recorded.
bool RegisterUBlock(const UBlock* block);
void UnregisterUBlock(const UBlock* block);

}  // namespace kqoapi
