/*
 * Serves requests from an array of pools whose object sizes double, and passes larger ones to a
 * block list. Allocation writes the serving pool's index into a header below the returned address,
 * and deallocation reads that header to route the memory back, so no size is needed. The pool
 * array itself comes from the upstream allocator and is built by placement new, so the destructor
 * and the constructor's failure path must tear it down by hand.
 */
#include "kqoapi/groups/fnd/fndma_multipool.h"

#include <new>

#include "kqoapi/groups/fnd/fndma_default.h"
#include "kqoapi/groups/fnd/fndma_sizearith.h"
#include "kqoapi/groups/fnd/fnds_bitutil.h"
#include "kqoapi/groups/fnd/fnds_stdassert.h"
#include "kqoapi/groups/fnd/fnds_stdexceptiontranslator.h"

namespace OstraneLP {
namespace {

constexpr int MIN_POOLED_SIZE = 8;

// Runs in the initialiser of d_numPools, which is declared before d_maxObjSize, so the count is
// checked before it is used as a shift. 28 pools give 8 << 27 = 2^30; a 29th would need 2^31, past
// INT_MAX.
int checkedNumPools(int numPools) {
    FNDS_STDASSERT(0 < numPools);
    if (numPools > fndma_Multipool::MAX_NUM_POOLS) fnds_StdExceptionTranslator::throwBadAlloc();
    return numPools;
}

}  // namespace

fndma_Multipool::fndma_Multipool(int numPools, fndma_Allocator* basicAllocator)
    : d_pools_p(nullptr),
      d_numPools(checkedNumPools(numPools)),
      d_maxObjSize(MIN_POOLED_SIZE << (numPools - 1)),
      d_blockList(basicAllocator),
      d_allocator_p(fndma_Default::allocator(basicAllocator)) {
    FNDS_STDASSERT(d_allocator_p);
    void* array = d_allocator_p->allocate(
        fndma_SizeArith::multiply(numPools, static_cast<int>(sizeof(fndma_Pool))));
    if (array == nullptr) fnds_StdExceptionTranslator::throwBadAlloc();
    d_pools_p = static_cast<fndma_Pool*>(array);
    int built = 0;
    try {
        for (; built < numPools; ++built) {
            // The header is added on top of the power of two, so a full 8 << built bytes remain
            // for the caller. The count of -1 starts geometric chunk growth at one object.
            new (d_pools_p + built)
                fndma_Pool((MIN_POOLED_SIZE << built) + HEADER_SIZE, -1, d_allocator_p);
        }
    } catch (...) {
        // The destructor does not run when a constructor throws, so the pools finished so far and
        // the array are given back here.
        destroyPools(built);
        throw;
    }
}

fndma_Multipool::~fndma_Multipool() {
    d_blockList.release();
    destroyPools(d_numPools);
}

void fndma_Multipool::destroyPools(int count) {
    // Each pool must return its chunks before the array holding the pools goes.
    for (int i = 0; i < count; ++i) d_pools_p[i].~fndma_Pool();
    d_allocator_p->deallocate(d_pools_p);
}

// Rounds size up to 8-byte units, then takes the ceiling of their base-2 logarithm. Size 8 is 1
// unit, 1, bit 0; size 17 is 3 units, 5, bit 2, the 32-byte pool. Size must be positive.
int fndma_Multipool::poolIndex(int size) {
    const int units = (size + MIN_POOLED_SIZE - 1) / MIN_POOLED_SIZE;
    return fnds_BitUtil::highestSetBit(static_cast<unsigned>(2 * units - 1));
}

void* fndma_Multipool::allocate(int size) {
    // A negative size would pick a pool past the end of the array.
    if (size <= 0) return nullptr;
    Header* header = nullptr;
    if (size > d_maxObjSize) {
        header =
            static_cast<Header*>(d_blockList.allocate(fndma_SizeArith::add(size, HEADER_SIZE)));
        header->d_poolIndex = OVERSIZED;
    } else {
        const int index = poolIndex(size);
        header = static_cast<Header*>(d_pools_p[index].allocate());
        header->d_poolIndex = index;
    }
    return reinterpret_cast<char*>(header) + HEADER_SIZE;
}

void fndma_Multipool::deallocate(void* address) {
    if (address == nullptr) return;
    // The address must be one that allocate returned, since the header is read from just below it.
    auto* header = reinterpret_cast<Header*>(static_cast<char*>(address) - HEADER_SIZE);
    if (header->d_poolIndex == OVERSIZED) {
        d_blockList.deallocate(header);
        return;
    }
    FNDS_STDASSERT(0 <= header->d_poolIndex && header->d_poolIndex < d_numPools);
    d_pools_p[header->d_poolIndex].deallocate(header);
}

void fndma_Multipool::reserveCapacity(int size, int numObjects) {
    FNDS_STDASSERT(0 <= size);
    FNDS_STDASSERT(size <= d_maxObjSize);
    FNDS_STDASSERT(0 <= numObjects);
    // poolIndex(0) would turn -1 into an unsigned word and yield 31, past the array.
    if (size == 0) return;
    d_pools_p[poolIndex(size)].reserveCapacity(numObjects);
}

void fndma_Multipool::release() {
    for (int i = 0; i < d_numPools; ++i) d_pools_p[i].release();
    d_blockList.release();
}

}  // namespace OstraneLP
