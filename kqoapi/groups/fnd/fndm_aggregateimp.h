#pragma once

#include "kqoapi/groups/fnd/fndm_rowdef.h"
#include "kqoapi/groups/fnd/fndma_allocator.h"

namespace OstraneLP {

// What every aggregate value (list, table, choice array) shares: its
// allocation mode, the allocator its caller gave, the allocator its inner
// parts use, and its row definition, which lives in the internal allocator.
class fndm_AggregateImp {
public:
    enum AllocationMode {
        // Inner parts on the caller's allocator; values destroyed one by one.
        DIRECT = 0,
        // A private multipool released as a whole when the aggregate dies.
        PRIVATE_MULTIPOOL = 1,
        // The caller's allocator is an arena it releases wholesale: nothing is
        // destroyed or freed when the aggregate dies.
        SHARED_ARENA = 2,
        // A private sequential allocator released as a whole.
        PRIVATE_ARENA = 3
    };
    // Bit value 1 of a mode: the internal allocator is private.
    static constexpr int PRIVATE_FLAG = 1;
    // Bit value 2 of a mode: values live in an arena; the only bit passed on
    // to row definitions and choice headers.
    static constexpr int ARENA_FLAG = fndm_RowDef::ARENA_FLAG;
    static constexpr int DEFAULT_INITIAL_MEMORY = 4;
    static constexpr int NUM_MULTIPOOL_POOLS = 12;

    // The internal allocator of mode: the original allocator itself, or a new
    // private one allocated from it (destroyed and freed again if its
    // reservation fails).
    static fndma_Allocator* makeInternalAllocator(int mode, int initialMemory,
                                                  fndma_Allocator* originalAllocator);
    // Destroys an internal allocator made by makeInternalAllocator and frees
    // it from originalAllocator; nothing when it is originalAllocator itself.
    static void releaseInternalAllocator(fndma_Allocator* internalAllocator,
                                         fndma_Allocator* originalAllocator);
    // mode when it is one of the four, else DIRECT (reported through the
    // assertion handler): the one mode that frees everything it allocated.
    static int checkedMode(int mode);

    // The definition is built in the internal allocator: empty, from types
    // laid out by alignment, a copy of another definition, or a copy of a
    // row's definition. A null allocator means the default allocator.
    fndm_AggregateImp(int mode, fndma_Allocator* allocator);
    fndm_AggregateImp(int mode, int initialMemory, fndma_Allocator* allocator);
    fndm_AggregateImp(const int* typeIndexes, int count,
                      fndm_RowDef::DescriptorTable descriptorTable, int mode,
                      fndma_Allocator* allocator);
    fndm_AggregateImp(const int* typeIndexes, int count,
                      fndm_RowDef::DescriptorTable descriptorTable, int mode, int initialMemory,
                      fndma_Allocator* allocator);
    fndm_AggregateImp(const fndm_RowDef& rowDef, int mode, fndma_Allocator* allocator);
    fndm_AggregateImp(const fndm_RowDef& rowDef, int mode, int initialMemory,
                      fndma_Allocator* allocator);
    fndm_AggregateImp(const void* row, int mode, fndma_Allocator* allocator);
    fndm_AggregateImp(const void* row, int mode, int initialMemory, fndma_Allocator* allocator);
    ~fndm_AggregateImp();
    fndm_AggregateImp(const fndm_AggregateImp&) = delete;
    fndm_AggregateImp& operator=(const fndm_AggregateImp&) = delete;

    // Gives a private internal allocator room for numBytes more bytes.
    void reserveMemory(int numBytes);

    int allocationMode() const { return d_allocationMode; }
    fndma_Allocator* originalAllocator() const { return d_originalAllocator; }
    fndma_Allocator* internalAllocator() const { return d_internalAllocator; }
    fndm_RowDef* rowDef() const { return d_rowDef; }

protected:
    // Exchanges everything with other; both keep working with what they get.
    void swapAggregate(fndm_AggregateImp& other);

private:
    template <class BUILD>
    void initAllocators(int mode, int initialMemory, fndma_Allocator* allocator,
                        const BUILD& build);
    // Releases the definition as the mode says: with the private allocator,
    // not at all in a shared arena, else destroyed and freed.
    void destroyRowDef();

    int d_allocationMode;
    fndma_Allocator* d_originalAllocator;
    fndma_Allocator* d_internalAllocator;
    fndm_RowDef* d_rowDef;
};

}  // namespace OstraneLP
