#pragma once

#include "kqoapi/groups/ctq/ctqma_sharedptr.h"
#include "kqoapi/groups/fnd/fndma_allocator.h"

namespace OstraneLP {

struct ctqma_SharedPtrUtil {
    // size uninitialised bytes sharing one block of allocator (null: the
    // default allocator) with their count. Throws bad_alloc when the block
    // size does not fit.
    static ctqma_SharedPtr<char> createInplaceBuffer(int size, fndma_Allocator* allocator);
};

}  // namespace OstraneLP
