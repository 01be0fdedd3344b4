#include "kqoapi/groups/ctq/ctqma_sharedptrrep.h"

namespace OstraneLP {

ctqma_SharedPtr_Rep::~ctqma_SharedPtr_Rep() = default;

void ctqma_SharedPtr_Rep::releaseRef() {
    if (ctqs_AtomicUtil::addAndFetch(&d_count, -1) != 0) return;
    fndma_Allocator* allocator = d_allocator_p;
    // The block starts at the most-derived object, not necessarily here.
    void* block = dynamic_cast<void*>(this);
    this->~ctqma_SharedPtr_Rep();
    allocator->deallocate(block);
}

}  // namespace OstraneLP
