/*
 * Sets up and tears down the allocators and row definition behind an aggregate. The constructors
 * funnel into initAllocators, which settles the mode, resolves the caller's allocator, makes or
 * borrows the internal one and builds the definition inside it. The mode chosen there later
 * decides how destroyRowDef gives the memory back and which concrete allocator reserveMemory casts
 * to. Mode, allocators and definition therefore belong together and must change as one.
 */
#include "kqoapi/groups/fnd/fndm_aggregateimp.h"

#include <new>
#include <utility>

#include "kqoapi/groups/fnd/fndma_deallocatorguard.h"
#include "kqoapi/groups/fnd/fndma_default.h"
#include "kqoapi/groups/fnd/fndma_multipoolallocator.h"
#include "kqoapi/groups/fnd/fndma_sequentialallocator.h"
#include "kqoapi/groups/fnd/fnds_assert.h"
#include "kqoapi/groups/fnd/fnds_stdexceptiontranslator.h"

namespace OstraneLP {
namespace {

// Relies on the modes being consecutive, with DIRECT lowest and PRIVATE_ARENA highest.
bool isMode(int mode) {
    return mode >= fndm_AggregateImp::DIRECT && mode <= fndm_AggregateImp::PRIVATE_ARENA;
}

// The pools and the sequential pool stop the process on a negative count, so
// a negative reservation is refused here.
int checkedInitialMemory(int initialMemory) {
    FNDS_ASSERT(0 <= initialMemory);
    return initialMemory < 0 ? 0 : initialMemory;
}

// Turns a null return into bad_alloc, so callers can construct in the memory without a test of
// their own.
void* allocateOrThrow(fndma_Allocator* allocator, int size) {
    void* memory = allocator->allocate(size);
    if (memory == nullptr) fnds_StdExceptionTranslator::throwBadAlloc();
    return memory;
}

// Places an ALLOCATOR in memory taken from original, with original also as its last constructor
// argument, the source it draws on. Failure at either step leaves nothing behind: if the
// constructor throws, the guard frees the memory; if reserve throws, the object is destroyed first
// and then the guard frees it.
template <class ALLOCATOR, class RESERVE>
fndma_Allocator* makePrivate(fndma_Allocator* original, const RESERVE& reserve, auto&&... args) {
    void* memory = allocateOrThrow(original, static_cast<int>(sizeof(ALLOCATOR)));
    fndma_DeallocatorGuard guard(memory, original);
    auto* allocator = new (memory) ALLOCATOR(args..., original);
    try {
        reserve(*allocator);
    } catch (...) {
        // The guard returns raw memory only, so the destructor has to be called by hand to give
        // back what the allocator has already obtained.
        allocator->~ALLOCATOR();
        throw;
    }
    guard.release();
    return allocator;
}

}  // namespace

int fndm_AggregateImp::checkedMode(int mode) {
    FNDS_ASSERT(isMode(mode));
    return isMode(mode) ? mode : DIRECT;
}

fndma_Allocator* fndm_AggregateImp::makeInternalAllocator(int mode, int initialMemory,
                                                          fndma_Allocator* originalAllocator) {
    // Checked again although initAllocators has done so, because this function is public and can
    // be called directly.
    mode = checkedMode(mode);
    initialMemory = checkedInitialMemory(initialMemory);
    fndma_Allocator* original = fndma_Default::allocator(originalAllocator);
    if (mode == PRIVATE_MULTIPOOL) {
        return makePrivate<fndma_MultipoolAllocator>(
            original,
            [&](fndma_MultipoolAllocator& pool) { pool.reserveCapacity(1, initialMemory); },
            NUM_MULTIPOOL_POOLS);
    }
    if (mode == PRIVATE_ARENA) {
        return makePrivate<fndma_SequentialAllocator>(
            original,
            [&](fndma_SequentialAllocator& arena) { arena.reserveCapacity(initialMemory); });
    }
    // DIRECT and SHARED_ARENA work straight on the caller's allocator, and initialMemory has no
    // effect for them.
    return original;
}

void fndm_AggregateImp::releaseInternalAllocator(fndma_Allocator* internalAllocator,
                                                 fndma_Allocator* originalAllocator) {
    // Identity is the only sign that nothing private was made. originalAllocator must therefore be
    // the resolved allocator: if null were passed where the default allocator is in use, the two
    // would differ and the default would be destroyed.
    if (internalAllocator == originalAllocator) return;
    internalAllocator->~fndma_Allocator();
    originalAllocator->deallocate(internalAllocator);
}

// Runs inside a constructor body, so an exception here means the destructor will not run; whatever
// has been acquired must be released before the exception leaves.
template <class BUILD>
void fndm_AggregateImp::initAllocators(int mode, int initialMemory, fndma_Allocator* allocator,
                                       const BUILD& build) {
    d_allocationMode = checkedMode(mode);
    d_originalAllocator = fndma_Default::allocator(allocator);
    d_internalAllocator =
        makeInternalAllocator(d_allocationMode, initialMemory, d_originalAllocator);
    try {
        void* memory = allocateOrThrow(d_internalAllocator, static_cast<int>(sizeof(fndm_RowDef)));
        fndma_DeallocatorGuard guard(memory, d_internalAllocator);
        // Only the arena bit is passed on: PRIVATE_ARENA (3) becomes 2 and PRIVATE_MULTIPOOL (1)
        // becomes 0, so the definition never sees whether its allocator is private.
        d_rowDef = build(memory, d_allocationMode & ARENA_FLAG, d_internalAllocator);
        guard.release();
    } catch (...) {
        // The guard has already gone out of scope, so the definition's memory went back to the
        // internal allocator before that allocator is released here.
        releaseInternalAllocator(d_internalAllocator, d_originalAllocator);
        throw;
    }
}

fndm_AggregateImp::fndm_AggregateImp(int mode, fndma_Allocator* allocator)
    : fndm_AggregateImp(mode, DEFAULT_INITIAL_MEMORY, allocator) {}

fndm_AggregateImp::fndm_AggregateImp(int mode, int initialMemory, fndma_Allocator* allocator) {
    initAllocators(mode, initialMemory, allocator,
                   [](void* memory, int flags, fndma_Allocator* internal) {
                       return new (memory) fndm_RowDef(flags, internal);
                   });
}

fndm_AggregateImp::fndm_AggregateImp(const int* typeIndexes, int count,
                                     fndm_RowDef::DescriptorTable descriptorTable, int mode,
                                     fndma_Allocator* allocator)
    : fndm_AggregateImp(typeIndexes, count, descriptorTable, mode, DEFAULT_INITIAL_MEMORY,
                        allocator) {}

fndm_AggregateImp::fndm_AggregateImp(const int* typeIndexes, int count,
                                     fndm_RowDef::DescriptorTable descriptorTable, int mode,
                                     int initialMemory, fndma_Allocator* allocator) {
    initAllocators(
        mode, initialMemory, allocator, [&](void* memory, int flags, fndma_Allocator* internal) {
            return new (memory) fndm_RowDef(typeIndexes, count, descriptorTable, flags, internal);
        });
}

fndm_AggregateImp::fndm_AggregateImp(const fndm_RowDef& rowDef, int mode,
                                     fndma_Allocator* allocator)
    : fndm_AggregateImp(rowDef, mode, DEFAULT_INITIAL_MEMORY, allocator) {}

fndm_AggregateImp::fndm_AggregateImp(const fndm_RowDef& rowDef, int mode, int initialMemory,
                                     fndma_Allocator* allocator) {
    initAllocators(mode, initialMemory, allocator,
                   [&](void* memory, int flags, fndma_Allocator* internal) {
                       return new (memory) fndm_RowDef(rowDef, flags, internal);
                   });
}

// The row's definition is dereferenced at once, so row must be a row that has one; the definition
// is copied, not shared.
fndm_AggregateImp::fndm_AggregateImp(const void* row, int mode, fndma_Allocator* allocator)
    : fndm_AggregateImp(*fndm_RowDef::rowDef(row), mode, allocator) {}

fndm_AggregateImp::fndm_AggregateImp(const void* row, int mode, int initialMemory,
                                     fndma_Allocator* allocator)
    : fndm_AggregateImp(*fndm_RowDef::rowDef(row), mode, initialMemory, allocator) {}

fndm_AggregateImp::~fndm_AggregateImp() {
    destroyRowDef();
}

void fndm_AggregateImp::destroyRowDef() {
    FNDS_ASSERT(d_rowDef);
    FNDS_ASSERT(d_originalAllocator);
    FNDS_ASSERT(d_internalAllocator);
    // The assertion handler may return, so the same conditions are tested again before anything is
    // dereferenced.
    if (d_rowDef == nullptr || d_originalAllocator == nullptr || d_internalAllocator == nullptr) {
        return;
    }
    // The bits split the modes: 1 and 3 take this branch, 0 the next one, and 2 (SHARED_ARENA)
    // neither, leaving the definition to the arena's owner.
    if ((d_allocationMode & PRIVATE_FLAG) != 0) {
        // The definition goes with the private allocator, never on its own.
        FNDS_ASSERT(d_originalAllocator != d_internalAllocator);
        releaseInternalAllocator(d_internalAllocator, d_originalAllocator);
    } else if ((d_allocationMode & ARENA_FLAG) == 0) {
        FNDS_ASSERT(d_originalAllocator == d_internalAllocator);
        // Destroyed before it is freed, since the definition may itself hold memory from the same
        // allocator.
        d_rowDef->~fndm_RowDef();
        d_internalAllocator->deallocate(d_rowDef);
    }
    d_rowDef = nullptr;
}

void fndm_AggregateImp::reserveMemory(int numBytes) {
    FNDS_ASSERT(0 < numBytes);
    if (numBytes <= 0) return;
    if (d_allocationMode == PRIVATE_MULTIPOOL) {
        // The cast is sound because makeInternalAllocator picks the concrete type from this same
        // mode. In the two modes without a private allocator the request is ignored.
        static_cast<fndma_MultipoolAllocator*>(d_internalAllocator)->reserveCapacity(1, numBytes);
    } else if (d_allocationMode == PRIVATE_ARENA) {
        static_cast<fndma_SequentialAllocator*>(d_internalAllocator)->reserveCapacity(numBytes);
    }
}

// Exchanges pointers only; no definition is copied or rebuilt. All four members must move
// together, as the definition lives in its internal allocator and the mode says how both are
// released.
void fndm_AggregateImp::swapAggregate(fndm_AggregateImp& other) {
    std::swap(d_allocationMode, other.d_allocationMode);
    std::swap(d_originalAllocator, other.d_originalAllocator);
    std::swap(d_internalAllocator, other.d_internalAllocator);
    std::swap(d_rowDef, other.d_rowDef);
}

}  // namespace OstraneLP
