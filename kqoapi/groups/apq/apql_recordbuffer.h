#pragma once

#include "kqoapi/groups/apq/apql_record.h"
#include "kqoapi/groups/ctq/ctqma_sharedptr.h"

namespace OstraneLP {

// Where a logger keeps records until they are published: a double-ended
// queue of record handles. Every operation is atomic on its own;
// beginSequence and endSequence bracket several operations that no other
// thread may interleave with (a whole publication).
class apql_RecordBuffer {
public:
    using Handle = ctqma_SharedPtr<apql_Record>;

    virtual ~apql_RecordBuffer();

    // Remove the record at that end; popping an empty buffer is an assertion
    // and otherwise does nothing.
    virtual void popBack() = 0;
    virtual void popFront() = 0;
    // 0 when the record was kept, -1 when it was not. Keeping one record may
    // remove others (an implementation says which).
    virtual int pushBack(const Handle& handle) = 0;
    virtual int pushFront(const Handle& handle) = 0;
    virtual void removeAll() = 0;
    // The calling thread holds the buffer until the matching endSequence;
    // sequences nest.
    virtual void beginSequence() = 0;
    virtual void endSequence() = 0;
    // The record at that end; on an empty buffer an assertion, then an empty
    // handle.
    virtual const Handle& back() const = 0;
    virtual const Handle& front() const = 0;
    virtual int length() const = 0;
};

}  // namespace OstraneLP
