/*
 * Takes records from the process-wide pool, fills in what a log call knows about itself, and wraps
 * them in counted handles. A record from getRecord goes back to the pool by one of two ways:
 * through releaseRecord, or through the last reference to the handle that share makes.
 */
#include "kqoapi/groups/apq/apql_recordutil.h"

#include "kqoapi/groups/apq/apql_recordpool.h"
#include "kqoapi/groups/ctq/ctqc_objectpoolreleaser.h"
#include "kqoapi/groups/ctq/ctqmt_threadutil.h"
#include "kqoapi/groups/fnd/fndt_datetimeinterval.h"
#include "kqoapi/groups/fnd/fndtu_epoch.h"
#include "kqoapi/groups/fnd/fndtu_systemtime.h"

namespace OstraneLP {

apql_Record* apql_RecordUtil::getRecord() {
    apql_Record* record = apql_RecordPool::instance().getObject();
    record->userFields().removeAllElements();
    record->fixedFields().setMessage("");
    // A caller that sets no file or line must not show its predecessor's.
    record->fixedFields().setFileName("");
    record->fixedFields().setLineNumber(0);
    return record;
}

void apql_RecordUtil::releaseRecord(apql_Record* record) {
    apql_RecordPool::instance().releaseObject(record);
}

void apql_RecordUtil::stamp(apql_Record* record, const char* categoryName, int severity) {
    const fndt_TimeInterval now = fndtu_SystemTime::now();
    // The part below a millisecond is cut, not rounded: 2 s and 1,999,999 ns give 2001.
    const std::int64_t milliseconds = now.seconds() * 1000 + now.nanoseconds() / 1000000;
    apql_RecordAttributes& fields = record->fixedFields();
    fields.setTimestamp(fndtu_Epoch::epoch() + fndt_DatetimeInterval(milliseconds));
    fields.setCategory(categoryName);
    fields.setSeverity(severity);
    fields.setProcessID(0);
    fields.setThreadID(ctqmt_ThreadUtil::selfId());
}

apql_RecordUtil::Handle apql_RecordUtil::share(apql_Record* record, fndma_Allocator* allocator) {
    // The releaser is given the pool's address, so the pool must outlive every handle made here.
    apql_RecordPool::Pool* pool = &apql_RecordPool::instance();
    return Handle(record, ctqc_ObjectPoolReleaser<apql_Record>(pool), allocator);
}

}  // namespace OstraneLP
