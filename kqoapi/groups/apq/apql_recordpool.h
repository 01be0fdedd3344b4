#pragma once

#include "kqoapi/groups/apq/apql_record.h"
#include "kqoapi/groups/ctq/ctqc_objectpool.h"
#include "kqoapi/groups/fnd/fndma_allocator.h"

namespace OstraneLP {

// The process-wide pool of log records.
struct apql_RecordPool {
    using Pool = ctqc_ObjectPool<apql_Record>;

    // The pool, built on the first call with allocator (null: the default
    // allocator); later calls ignore their argument. The allocator must
    // therefore serve for the rest of the process.
    //
    // The pool is never destroyed: a record handle kept in static storage can
    // give its record back during static destruction, after any destructor
    // that could have run for the pool. The operating system takes its memory
    // at exit; it stays reachable until then.
    static Pool& instance(fndma_Allocator* allocator = nullptr);

    // A creator that builds records whose memory comes from allocator (null:
    // the default allocator); its representation comes from that allocator
    // too.
    static Pool::Creator creator(fndma_Allocator* allocator = nullptr);
};

}  // namespace OstraneLP
