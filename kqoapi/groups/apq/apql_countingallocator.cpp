/*
 * Puts a small header holding the block's full size in front of each block, so that deallocate,
 * given only an address, knows how much to take off the count.
 */
#include "kqoapi/groups/apq/apql_countingallocator.h"

#include <cstring>

#include "kqoapi/groups/fnd/fndma_default.h"
#include "kqoapi/groups/fnd/fndma_sizearith.h"
#include "kqoapi/groups/fnd/fnds_assert.h"
#include "kqoapi/groups/fnd/fnds_stdexceptiontranslator.h"

namespace OstraneLP {

apql_CountingAllocator::apql_CountingAllocator(fndma_Allocator* basicAllocator)
    : d_allocator_p(fndma_Default::allocator(basicAllocator)) {}

apql_CountingAllocator::~apql_CountingAllocator() {
    FNDS_ASSERT(d_allocator_p);
}

void* apql_CountingAllocator::allocate(int size) {
    if (size <= 0) return nullptr;
    // Rounds up to a multiple of 8: for 13 bytes, 13 + 7 = 20 is cut to 16, and the header makes
    // it 24.
    const int rounded = fndma_SizeArith::add(size, kHeaderSize - 1) & ~(kHeaderSize - 1);
    const int blockSize = fndma_SizeArith::add(rounded, kHeaderSize);
    auto* block = static_cast<unsigned char*>(d_allocator_p->allocate(blockSize));
    if (block == nullptr) fnds_StdExceptionTranslator::throwBadAlloc();
    std::memcpy(block, &blockSize, sizeof blockSize);
    // Counted only once the block is in hand, so a failed request leaves the count unchanged.
    d_numBytesInUse += blockSize;
    return block + kHeaderSize;
}

void apql_CountingAllocator::deallocate(void* address) {
    if (address == nullptr) return;
    unsigned char* block = static_cast<unsigned char*>(address) - kHeaderSize;
    int blockSize = 0;
    std::memcpy(&blockSize, block, sizeof blockSize);
    d_numBytesInUse -= blockSize;
    d_allocator_p->deallocate(block);
}

}  // namespace OstraneLP
