#pragma once

#include "kqoapi/groups/fnd/fndma_allocator.h"

namespace OstraneLP {

// A copy of text with its terminating zero in a block of allocator (the default
// allocator for null); throws bad_alloc for a text too long for a block size.
char* duplicateString(const char* text, fndma_Allocator* allocator);

}  // namespace OstraneLP
