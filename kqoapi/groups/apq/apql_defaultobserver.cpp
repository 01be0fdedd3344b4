/*
 * Turns a published record into one line of text: the fixed fields in a set order, then the user
 * fields in list order, all written and flushed under one lock on the observer's own mutex.
 */
#include "kqoapi/groups/apq/apql_defaultobserver.h"

#include "kqoapi/groups/apq/apql_severity.h"
#include "kqoapi/groups/ctq/ctqmt_lockguard.h"
#include "kqoapi/groups/fnd/fndm_elemref.h"
#include "kqoapi/groups/fnd/fnds_assert.h"

namespace OstraneLP {

void apql_DefaultObserver::publish(const ctqma_SharedPtr<apql_Record>& record,
                                   const apql_Context&) {
    FNDS_ASSERT(record);
    if (!record) return;
    const apql_RecordAttributes& fields = record.ptr()->fixedFields();
    const fndm_ListImp& userFields = record.ptr()->userFields();
    std::ostream& stream = *d_stream_p;

    ctqmt_LockGuard<ctqmt_Mutex> guard(&d_mutex);
    stream << '\n';
    fields.timestamp().print(stream, 0, -1) << ' ';
    stream << fields.processID() << ' ' << fields.threadID() << ' '
           << apql_Severity::toAscii(fields.severity()) << ' ' << fields.fileName() << ' '
           << fields.lineNumber() << ' ' << fields.category() << ' ' << fields.message() << ' ';
    // Each user field carries its own type: the element reference pairs the data with the
    // attribute that knows how to print it, so no type is named here.
    for (int i = 0; i < userFields.length(); ++i) {
        const fndm_ElemRef field = userFields.elemRef(i);
        field.d_elemAttr_p->print(field.d_data_p, stream, 0, -1) << ' ';
    }
    stream << '\n' << std::flush;
}

}  // namespace OstraneLP
