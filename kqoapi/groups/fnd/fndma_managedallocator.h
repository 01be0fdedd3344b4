#pragma once

#include "kqoapi/groups/fnd/fndma_allocator.h"

namespace OstraneLP {

// An allocator that can also give back everything it handed out at once.
class fndma_ManagedAllocator : public fndma_Allocator {
public:
    ~fndma_ManagedAllocator() override;
    // Every block handed out is gone afterwards.
    virtual void release() = 0;
};

}  // namespace OstraneLP
