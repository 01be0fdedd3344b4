#pragma once

#include "kqoapi/groups/ctq/ctqs_atomicutil.h"
#include "kqoapi/groups/fnd/fndma_allocator.h"

namespace OstraneLP {

// The counted owner behind shared pointers. It lives in a block of its
// allocator and hands that block back when the last reference goes.
class ctqma_SharedPtr_Rep {
public:
    ctqma_SharedPtr_Rep(const ctqma_SharedPtr_Rep&) = delete;
    ctqma_SharedPtr_Rep& operator=(const ctqma_SharedPtr_Rep&) = delete;

    void acquireRef() { ctqs_AtomicUtil::addAndFetch(&d_count, 1); }
    // Destroys the representation and frees its block on the last reference.
    void releaseRef();
    int numReferences() const { return ctqs_AtomicUtil::getInt(d_count); }
    fndma_Allocator* allocator() const { return d_allocator_p; }

protected:
    // Starts with one reference; allocator is the one holding this object.
    explicit ctqma_SharedPtr_Rep(fndma_Allocator* allocator) : d_allocator_p(allocator) {}
    virtual ~ctqma_SharedPtr_Rep();

private:
    ctqs_AtomicUtil::Int d_count{1};
    fndma_Allocator* d_allocator_p;
};

}  // namespace OstraneLP
