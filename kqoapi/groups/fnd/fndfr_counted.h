#pragma once

#include <atomic>
#include <new>
#include <utility>

#include "kqoapi/groups/fnd/fndma_allocator.h"
#include "kqoapi/groups/fnd/fndma_deallocatorguard.h"
#include "kqoapi/groups/fnd/fndma_default.h"

namespace OstraneLP {

// The shared part of every functor representation: a reference count and the
// allocator the representation came from. A representation is made with its
// count at 0; the first handle raises it to 1 and the last one frees it.
//
// The count is atomic: loggers copy the manager's functors while they are
// built, and two threads building loggers at once must not lose a count (a
// lost count frees a functor that is still called).
class fndfr_Counted {
public:
    fndfr_Counted(const fndfr_Counted&) = delete;
    fndfr_Counted& operator=(const fndfr_Counted&) = delete;

    // Constructs a REP from args in a block of allocator (the default
    // allocator for null).
    template <class REP, class... ARGS>
    static REP* create(fndma_Allocator* allocator, ARGS&&... args) {
        fndma_Allocator* resolved = fndma_Default::allocator(allocator);
        void* block = resolved->allocate(static_cast<int>(sizeof(REP)));
        fndma_DeallocatorGuard guard(block, resolved);
        REP* rep = new (block) REP(std::forward<ARGS>(args)...);
        guard.release();
        rep->d_allocator_p = resolved;
        return rep;
    }

    static void acquire(fndfr_Counted* rep) { ++rep->d_count; }
    // Destroys rep and frees its block when this was the last reference.
    static void release(fndfr_Counted* rep) {
        if (--rep->d_count != 0) return;
        fndma_Allocator* allocator = rep->d_allocator_p;
        rep->~fndfr_Counted();
        allocator->deallocate(rep);
    }

    int numReferences() const { return d_count; }
    fndma_Allocator* allocator() const { return d_allocator_p; }

protected:
    fndfr_Counted() = default;
    virtual ~fndfr_Counted() = default;

private:
    std::atomic<int> d_count{0};
    fndma_Allocator* d_allocator_p = nullptr;
};

}  // namespace OstraneLP
