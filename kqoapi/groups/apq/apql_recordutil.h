#pragma once

#include "kqoapi/groups/apq/apql_record.h"
#include "kqoapi/groups/ctq/ctqma_sharedptr.h"
#include "kqoapi/groups/fnd/fndma_allocator.h"

namespace OstraneLP {

// The steps every log call takes with a record of the process-wide pool.
struct apql_RecordUtil {
    using Handle = ctqma_SharedPtr<apql_Record>;

    // A record from the pool with no user fields, an empty message and file
    // name and line 0 (stamp sets the other fields). Throws what the pool
    // throws.
    static apql_Record* getRecord();
    // Gives a record of getRecord back to the pool unshared.
    static void releaseRecord(apql_Record* record);
    // The time stamp (now, to the millisecond, truncated), the category
    // name, the severity, process id 0 and the calling thread's id.
    static void stamp(apql_Record* record, const char* categoryName, int severity);
    // A handle whose last reference gives record back to the pool; its
    // representation comes from allocator (null: the default allocator).
    // When that allocation throws, the record is back in the pool first.
    static Handle share(apql_Record* record, fndma_Allocator* allocator);
};

}  // namespace OstraneLP
