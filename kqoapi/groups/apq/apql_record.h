#pragma once

#include "kqoapi/groups/apq/apql_countingallocator.h"
#include "kqoapi/groups/apq/apql_recordattributes.h"
#include "kqoapi/groups/fnd/fndm_listimp.h"

namespace OstraneLP {

// One log record: the fixed fields and a list of user fields (built by the
// logger manager's populator against its user-fields schema). Records live in
// the record pool and are reused; all of a record's own memory comes through
// its counting allocator, so numAllocatedBytes is what it costs beyond the
// object itself.
class apql_Record {
public:
    // The record's memory comes from allocator (null: the default allocator).
    explicit apql_Record(fndma_Allocator* allocator = nullptr);
    apql_Record(const apql_Record&) = delete;
    apql_Record& operator=(const apql_Record&) = delete;

    apql_RecordAttributes& fixedFields() { return d_fixedFields; }
    const apql_RecordAttributes& fixedFields() const { return d_fixedFields; }
    fndm_ListImp& userFields() { return d_userFields; }
    const fndm_ListImp& userFields() const { return d_userFields; }

    // Bytes the record holds from its allocator.
    int numAllocatedBytes() const { return d_allocator.numBytesInUse(); }

private:
    apql_CountingAllocator d_allocator;  // first: the fields below use it
    apql_RecordAttributes d_fixedFields;
    fndm_ListImp d_userFields;
};

}  // namespace OstraneLP
