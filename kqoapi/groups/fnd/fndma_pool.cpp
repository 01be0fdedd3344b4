/*
 * Hands out fixed-size slots from a singly linked free list threaded through the free slots
 * themselves. Allocation pops the head and deallocation pushes onto it; when the list is empty, a
 * new chunk is taken from the block list and threaded. The block list owns the chunks, so slots
 * are never returned upstream one by one.
 */
#include "kqoapi/groups/fnd/fndma_pool.h"

#include <climits>
#include <cstddef>

#include "kqoapi/groups/fnd/fndma_sizearith.h"
#include "kqoapi/groups/fnd/fnds_alignment.h"
#include "kqoapi/groups/fnd/fnds_stdassert.h"

namespace OstraneLP {
namespace {

constexpr int GROWTH_LIMIT = 32;

// With an alignment of 16, a request for 24 bytes gets a 32-byte slot. Rounding keeps each slot in
// a chunk aligned, not just the first.
int slotSize(int objectSize) {
    FNDS_STDASSERT(0 < objectSize);
    return fnds_Alignment::roundUpToAlignment(objectSize, fnds_Alignment::MAX_ALIGNMENT);
}

}  // namespace

fndma_Pool::fndma_Pool(int objectSize, fndma_Allocator* basicAllocator)
    : d_objectSize(slotSize(objectSize)), d_numObjects(-1), d_blockList(basicAllocator) {}

fndma_Pool::fndma_Pool(int objectSize, int numObjects, fndma_Allocator* basicAllocator)
    : d_objectSize(slotSize(objectSize)), d_numObjects(numObjects), d_blockList(basicAllocator) {
    FNDS_STDASSERT(0 != d_numObjects);
    // The chunk size is the magnitude of the count, which INT_MIN has not.
    FNDS_STDASSERT(INT_MIN != d_numObjects);
}

fndma_Pool::~fndma_Pool() {
    FNDS_STDASSERT(fnds_Alignment::MAX_ALIGNMENT <= d_objectSize);
    FNDS_STDASSERT(0 != d_numObjects);
}

void* fndma_Pool::allocate() {
    if (d_freeList_p == nullptr) replenish();
    Link* object = d_freeList_p;
    d_freeList_p = object->d_next_p;
    return object;
}

// The address must be a slot from this pool that is not already free: its first bytes are
// overwritten with the link.
void fndma_Pool::deallocate(void* address) {
    auto* object = static_cast<Link*>(address);
    object->d_next_p = d_freeList_p;
    d_freeList_p = object;
}

// A negative count means still growing, and its magnitude is the next chunk size. From -20: a
// chunk of 20, then -40, a chunk of 40, then fixed at 40. The count changes only after the chunk
// is obtained, so a throw leaves the growth state as it was.
void fndma_Pool::replenish() {
    const int count = d_numObjects < 0 ? -d_numObjects : d_numObjects;
    d_freeList_p = threadChunk(count, d_freeList_p);
    if (d_numObjects >= 0) return;
    d_numObjects = d_numObjects > -GROWTH_LIMIT ? d_numObjects * 2 : -d_numObjects;
}

fndma_Pool::Link* fndma_Pool::threadChunk(int numObjects, Link* next) {
    FNDS_STDASSERT(0 < numObjects);
    // A count times a size past INT_MAX would wrap into a small chunk whose
    // slots run off its end.
    char* chunk = static_cast<char*>(
        d_blockList.allocate(fndma_SizeArith::multiply(numObjects, d_objectSize)));
    // For 3 slots of 32 bytes, last is at offset 64; the loop links 0 to 32 and 32 to 64, and the
    // last slot then joins the old list.
    char* last = chunk + static_cast<std::ptrdiff_t>(numObjects - 1) * d_objectSize;
    for (char* slot = chunk; slot < last; slot += d_objectSize) {
        reinterpret_cast<Link*>(slot)->d_next_p = reinterpret_cast<Link*>(slot + d_objectSize);
    }
    reinterpret_cast<Link*>(last)->d_next_p = next;
    return reinterpret_cast<Link*>(chunk);
}

void fndma_Pool::reserveCapacity(int numObjects) {
    FNDS_STDASSERT(0 <= numObjects);
    // Counts free slots only as far as needed. If 5 are wanted and 3 are free, a chunk of 2 is
    // added; the growth state is untouched.
    for (Link* object = d_freeList_p; object != nullptr && numObjects > 0;
         object = object->d_next_p) {
        --numObjects;
    }
    if (numObjects > 0) d_freeList_p = threadChunk(numObjects, d_freeList_p);
}

void fndma_Pool::release() {
    d_blockList.release();
    // The list pointed into the chunks just returned, so it must be dropped too.
    d_freeList_p = nullptr;
}

}  // namespace OstraneLP
