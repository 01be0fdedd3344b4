#pragma once

#include "kqoapi/groups/apq/apql_record.h"
#include "kqoapi/groups/ctq/ctqma_sharedptr.h"
#include "kqoapi/groups/fnd/fndma_allocator.h"

namespace OstraneLP {

// A double-ended queue of record handles, each with the size it was counted
// at, in one ring of slots. The ring is a single block of its allocator that
// doubles when full (from 8 slots) and never shrinks, so the memory it holds
// is known exactly: a record buffer counts it against its budget.
class apql_RecordRing {
public:
    struct Entry {
        ctqma_SharedPtr<apql_Record> handle;
        int size;
    };

    static constexpr int INITIAL_CAPACITY = 8;

    // Slots come from allocator (null: the default allocator).
    explicit apql_RecordRing(fndma_Allocator* allocator = nullptr);
    apql_RecordRing(const apql_RecordRing&) = delete;
    apql_RecordRing& operator=(const apql_RecordRing&) = delete;
    ~apql_RecordRing();

    // Each adds a copy of handle; when the ring must grow and cannot, throws
    // with nothing changed.
    void pushBack(const ctqma_SharedPtr<apql_Record>& handle, int size);
    void pushFront(const ctqma_SharedPtr<apql_Record>& handle, int size);
    // The ring must not be empty.
    void popBack();
    void popFront();
    // Releases every handle; the slots stay.
    void clear();

    // The ring must not be empty.
    const Entry& back() const { return slot(d_length - 1); }
    const Entry& front() const { return slot(0); }
    int length() const { return d_length; }
    int capacity() const { return d_capacity; }

private:
    Entry& slot(int position) const { return d_slots_p[(d_head + position) % d_capacity]; }
    void growIfFull();

    fndma_Allocator* d_allocator_p;
    Entry* d_slots_p = nullptr;
    int d_capacity = 0;
    int d_head = 0;  // slot of the front
    int d_length = 0;
};

}  // namespace OstraneLP
