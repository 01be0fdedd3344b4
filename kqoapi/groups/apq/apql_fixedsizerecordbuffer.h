#pragma once

#include <cstdint>

#include "kqoapi/groups/apq/apql_countingallocator.h"
#include "kqoapi/groups/apq/apql_recordbuffer.h"
#include "kqoapi/groups/apq/apql_recordring.h"
#include "kqoapi/groups/ctq/ctqmt_recursivemutex.h"
#include "kqoapi/groups/fnd/fndma_allocator.h"

namespace OstraneLP {

// A record buffer within a byte budget. A record costs its numAllocatedBytes
// (as they are when it is pushed) plus FIXED_RECORD_SIZE for the record
// object; the budget covers the records held and the queue's own memory. Keeping a record that
// breaks the budget removes records from the other end (the oldest for pushBack, the newest for
// pushFront) until the budget holds again. A record that could not fit even
// alone is refused with -1.
class apql_FixedSizeRecordBuffer : public apql_RecordBuffer {
public:
    // The size counted for a record object, whatever its size on this
    // platform: budgets are written with this figure in mind.
    static constexpr int FIXED_RECORD_SIZE = 192;

    // The queue's memory comes from allocator (null: the default allocator).
    explicit apql_FixedSizeRecordBuffer(int maxTotalSize, fndma_Allocator* allocator = nullptr);
    // Empties the buffer first.
    ~apql_FixedSizeRecordBuffer() override;

    void popBack() override;
    void popFront() override;
    // -1 with nothing kept when the record with the queue as it stands, or as
    // it grew to take the record, would pass the budget; a queue that grew
    // stays grown and may then push records out. Throws, with nothing
    // changed, when the queue cannot grow.
    int pushBack(const Handle& handle) override;
    int pushFront(const Handle& handle) override;
    void removeAll() override;
    void beginSequence() override { d_mutex.lock(); }
    void endSequence() override { d_mutex.unlock(); }
    const Handle& back() const override;
    const Handle& front() const override;
    int length() const override;

    int maxTotalSize() const { return d_maxTotalSize; }
    // The sizes of the records held.
    int totalSize() const;
    // The queue's own memory.
    int queueSize() const;

private:
    enum End { BACK, FRONT };

    static std::int64_t sizeOf(const Handle& handle);
    int push(const Handle& handle, End end);
    void pop(End end);
    bool isOverBudget(std::int64_t records) const {
        return d_maxTotalSize < records + d_queueAllocator.numBytesInUse();
    }

    mutable ctqmt_RecursiveMutex d_mutex;
    int d_maxTotalSize;
    std::int64_t d_totalSize = 0;
    apql_CountingAllocator d_queueAllocator;
    apql_RecordRing d_queue;
};

}  // namespace OstraneLP
