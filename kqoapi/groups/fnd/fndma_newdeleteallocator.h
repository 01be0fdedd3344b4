#pragma once

#include "kqoapi/groups/fnd/fndma_allocator.h"

namespace OstraneLP {

// Forwards to the global operator new and operator delete.
class fndma_NewDeleteAllocator : public fndma_Allocator {
public:
    // The one process-wide instance; it is never destroyed, so blocks can still
    // be returned to it while other statics are torn down.
    static fndma_NewDeleteAllocator& singleton();

    // Null, without calling operator new, for a size of 0 or less.
    void* allocate(int size) override;
    void deallocate(void* address) override;
};

}  // namespace OstraneLP
