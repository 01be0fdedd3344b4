#pragma once

#include "kqoapi/groups/fnd/fndma_allocator.h"

namespace OstraneLP {

// The process-wide default allocator. It can be replaced only until somebody
// first asks for it; from then on it is locked for good.
class fndma_Default {
public:
    // -1 and no change once locked, else 0.
    static int setDefaultAllocator(fndma_Allocator* allocator);
    // Stores the pointer even when locked.
    static void storeDefaultAllocator(fndma_Allocator* allocator);
    // Installs the new/delete singleton if nothing was set, and locks.
    static fndma_Allocator* defaultAllocator();
    // basicAllocator, or the default allocator for null.
    static fndma_Allocator* allocator(fndma_Allocator* basicAllocator = nullptr) {
        return basicAllocator != nullptr ? basicAllocator : defaultAllocator();
    }
};

}  // namespace OstraneLP
