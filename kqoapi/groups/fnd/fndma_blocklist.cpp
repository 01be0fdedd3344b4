/*
 * Puts a list header in front of each upstream block and hands out the address HEADER_SIZE bytes
 * further on; freeing steps back by the same amount. Destruction releases whatever is still
 * linked.
 */
#include "kqoapi/groups/fnd/fndma_blocklist.h"

#include "kqoapi/groups/fnd/fndma_default.h"
#include "kqoapi/groups/fnd/fndma_sizearith.h"
#include "kqoapi/groups/fnd/fnds_stdassert.h"
#include "kqoapi/groups/fnd/fnds_stdexceptiontranslator.h"

namespace OstraneLP {

fndma_BlockList::fndma_BlockList(fndma_Allocator* basicAllocator)
    : d_allocator_p(fndma_Default::allocator(basicAllocator)) {}

fndma_BlockList::~fndma_BlockList() {
    release();
}

void* fndma_BlockList::allocate(int size) {
    if (size == 0) return nullptr;
    void* memory = d_allocator_p->allocate(fndma_SizeArith::add(size, HEADER_SIZE));
    if (memory == nullptr) fnds_StdExceptionTranslator::throwBadAlloc();
    char* userMemory = static_cast<char*>(memory) + HEADER_SIZE;
    FNDS_STDASSERT(0 ==
                   fnds_Alignment::calculateAlignmentOffset(memory, fnds_Alignment::MAX_ALIGNMENT));
    FNDS_STDASSERT(
        0 == fnds_Alignment::calculateAlignmentOffset(userMemory, fnds_Alignment::MAX_ALIGNMENT));
    auto* block = static_cast<Block*>(memory);
    block->d_next_p = d_head_p;
    // The first block's back link is the address of d_head_p itself, so unlinking needs no special
    // case for the head, and the list object must stay where it is.
    block->d_addrPrevNext = &d_head_p;
    // The old head now hangs off the new block, so its back link must follow.
    if (d_head_p != nullptr) d_head_p->d_addrPrevNext = &block->d_next_p;
    d_head_p = block;
    return userMemory;
}

void fndma_BlockList::deallocate(void* address) {
    if (address == nullptr) return;
    auto* block = reinterpret_cast<Block*>(static_cast<char*>(address) - HEADER_SIZE);
    *block->d_addrPrevNext = block->d_next_p;
    if (block->d_next_p != nullptr) block->d_next_p->d_addrPrevNext = block->d_addrPrevNext;
    d_allocator_p->deallocate(block);
}

void fndma_BlockList::release() {
    while (d_head_p != nullptr) {
        // The link lies inside the block, so it is read before the block is freed.
        Block* next = d_head_p->d_next_p;
        d_allocator_p->deallocate(d_head_p);
        d_head_p = next;
    }
}

}  // namespace OstraneLP
