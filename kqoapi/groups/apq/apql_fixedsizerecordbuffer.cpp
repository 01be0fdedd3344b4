#include "kqoapi/groups/apq/apql_fixedsizerecordbuffer.h"

#include "kqoapi/groups/ctq/ctqmt_lockguard.h"
#include "kqoapi/groups/fnd/fnds_assert.h"

namespace OstraneLP {
namespace {

using Guard = ctqmt_LockGuard<ctqmt_RecursiveMutex>;

const apql_RecordBuffer::Handle& emptyHandle() {
    static const apql_RecordBuffer::Handle empty;
    return empty;
}

}  // namespace

apql_FixedSizeRecordBuffer::apql_FixedSizeRecordBuffer(int maxTotalSize, fndma_Allocator* allocator)
    : d_maxTotalSize(maxTotalSize), d_queueAllocator(allocator), d_queue(&d_queueAllocator) {}

apql_FixedSizeRecordBuffer::~apql_FixedSizeRecordBuffer() {
    removeAll();
}

std::int64_t apql_FixedSizeRecordBuffer::sizeOf(const Handle& handle) {
    return std::int64_t{handle.ptr()->numAllocatedBytes()} + FIXED_RECORD_SIZE;
}

int apql_FixedSizeRecordBuffer::pushBack(const Handle& handle) {
    return push(handle, BACK);
}

int apql_FixedSizeRecordBuffer::pushFront(const Handle& handle) {
    return push(handle, FRONT);
}

int apql_FixedSizeRecordBuffer::push(const Handle& handle, End end) {
    FNDS_ASSERT(handle);
    if (!handle) return -1;
    Guard guard(&d_mutex);
    const std::int64_t size = sizeOf(handle);
    if (isOverBudget(size)) return -1;

    int result = 0;
    if (end == BACK) {
        d_queue.pushBack(handle, static_cast<int>(size));
    } else {
        d_queue.pushFront(handle, static_cast<int>(size));
    }
    if (isOverBudget(size)) {
        // The queue grew to take the record and no longer leaves it room.
        if (end == BACK) {
            d_queue.popBack();
        } else {
            d_queue.popFront();
        }
        result = -1;
    } else {
        d_totalSize += size;
    }

    // Make room from the other end. The loop stops at an empty queue: a
    // queue grown past the budget on its own is not helped by popping
    // nothing, and an empty queue has nothing to pop.
    const End other = end == BACK ? FRONT : BACK;
    while (d_queue.length() > 0 && isOverBudget(d_totalSize)) pop(other);
    return result;
}

void apql_FixedSizeRecordBuffer::popBack() {
    Guard guard(&d_mutex);
    FNDS_ASSERT(0 < d_queue.length());
    if (d_queue.length() > 0) pop(BACK);
}

void apql_FixedSizeRecordBuffer::popFront() {
    Guard guard(&d_mutex);
    FNDS_ASSERT(0 < d_queue.length());
    if (d_queue.length() > 0) pop(FRONT);
}

void apql_FixedSizeRecordBuffer::pop(End end) {
    // The size counted at the push: a record changed while it waits cannot
    // unbalance the total.
    if (end == BACK) {
        d_totalSize -= d_queue.back().size;
        d_queue.popBack();
    } else {
        d_totalSize -= d_queue.front().size;
        d_queue.popFront();
    }
}

void apql_FixedSizeRecordBuffer::removeAll() {
    Guard guard(&d_mutex);
    d_queue.clear();
    d_totalSize = 0;
}

const apql_RecordBuffer::Handle& apql_FixedSizeRecordBuffer::back() const {
    Guard guard(&d_mutex);
    FNDS_ASSERT(0 < d_queue.length());
    return d_queue.length() > 0 ? d_queue.back().handle : emptyHandle();
}

const apql_RecordBuffer::Handle& apql_FixedSizeRecordBuffer::front() const {
    Guard guard(&d_mutex);
    FNDS_ASSERT(0 < d_queue.length());
    return d_queue.length() > 0 ? d_queue.front().handle : emptyHandle();
}

int apql_FixedSizeRecordBuffer::length() const {
    Guard guard(&d_mutex);
    return d_queue.length();
}

int apql_FixedSizeRecordBuffer::totalSize() const {
    Guard guard(&d_mutex);
    return static_cast<int>(d_totalSize);
}

int apql_FixedSizeRecordBuffer::queueSize() const {
    Guard guard(&d_mutex);
    return d_queueAllocator.numBytesInUse();
}

}  // namespace OstraneLP
