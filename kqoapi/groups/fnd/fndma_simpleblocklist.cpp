/*
 * Keeps upstream blocks on a linked list whose links sit in front of the caller's memory, so
 * tracking needs no extra allocation.
 */
#include "kqoapi/groups/fnd/fndma_simpleblocklist.h"

#include "kqoapi/groups/fnd/fndma_default.h"
#include "kqoapi/groups/fnd/fndma_sizearith.h"
#include "kqoapi/groups/fnd/fnds_stdexceptiontranslator.h"

namespace OstraneLP {

fndma_SimpleBlockList::fndma_SimpleBlockList(fndma_Allocator* basicAllocator)
    : d_allocator_p(fndma_Default::allocator(basicAllocator)) {}

fndma_SimpleBlockList::~fndma_SimpleBlockList() {
    release();
}

void* fndma_SimpleBlockList::allocate(int size) {
    if (size == 0) return nullptr;
    // A negative size is a bad_alloc here, as is a sum past INT_MAX.
    void* memory = d_allocator_p->allocate(fndma_SizeArith::add(size, HEADER_SIZE));
    if (memory == nullptr) fnds_StdExceptionTranslator::throwBadAlloc();
    auto* block = static_cast<Block*>(memory);
    block->d_next_p = d_head_p;
    d_head_p = block;
    return static_cast<char*>(memory) + HEADER_SIZE;
}

void fndma_SimpleBlockList::release() {
    while (d_head_p != nullptr) {
        // The link lives inside the block, so it must be read before the block is freed.
        Block* next = d_head_p->d_next_p;
        d_allocator_p->deallocate(d_head_p);
        d_head_p = next;
    }
}

}  // namespace OstraneLP
