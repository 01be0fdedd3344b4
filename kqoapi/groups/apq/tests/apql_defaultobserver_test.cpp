/*
 * Checks the exact text the default observer writes for one record: a newline, the fixed fields in
 * order, the user fields, and a closing newline. A helper builds a record with known fields, and
 * another publishes it through an observer that writes to a string stream.
 */
#include "kqoapi/groups/apq/apql_defaultobserver.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "kqoapi/groups/apq/apql_severity.h"
#include "kqoapi/groups/apq/tests/record_handles.h"
#include "kqoapi/groups/fnd/fndm_elemtype.h"

namespace OstraneLP {
namespace {

using Handle = RecordHandles::Handle;

Handle netRecord() {
    Handle handle(new apql_Record, RecordHandles::DeleteRecord(), nullptr);
    apql_RecordAttributes& fields = handle.ptr()->fixedFields();
    fields.setTimestamp(fndt_Datetime(2004, 2, 9, 3, 4, 5, 6));
    fields.setProcessID(0);
    fields.setThreadID(34);
    fields.setSeverity(apql_Severity::ERROR);
    fields.setFileName("abc");
    fields.setLineNumber(12);
    fields.setCategory("net");
    fields.setMessage("x");
    return handle;
}

std::string published(const Handle& record) {
    std::ostringstream out;
    apql_DefaultObserver observer(&out);
    // Nothing of the context, neither the cause nor the numbers, shows in the expected texts.
    observer.publish(record, apql_Context(apql_Transmission::TRIGGER, 3, 7));
    return out.str();
}

TEST(ApqlDefaultObserver, WritesEachItemFollowedByASpaceBetweenNewlines) {
    EXPECT_EQ(published(netRecord()), "\n09FEB2004_03:04:05.006 0 34 ERROR abc 12 net x \n");
}

TEST(ApqlDefaultObserver, WritesUserFieldsOnTheSameLine) {
    const Handle record = netRecord();
    fndm_ListImp& userFields = record.ptr()->userFields();
    // Inserting makes the element with its type; its value is then written through the data
    // pointer, which must be used as an int.
    userFields.insertElement(0, fndm_ElemType::INT);
    *static_cast<int*>(userFields.elemRef(0).d_data_p) = 5;
    userFields.insertString(1, "two words");
    EXPECT_EQ(published(record), "\n09FEB2004_03:04:05.006 0 34 ERROR abc 12 net x 5 two words \n");
}

TEST(ApqlDefaultObserver, WritesAnUnsetRecordAndAnUnknownSeverity) {
    Handle record(new apql_Record, RecordHandles::DeleteRecord(), nullptr);
    record.ptr()->fixedFields().setSeverity(100);
    // Empty items still get their space: two after the severity come from the empty file name,
    // three after the line number from the empty category and message.
    EXPECT_EQ(published(record), "\n01JAN0001_24:00:00.000 0 0 (* UNKNOWN *)  0   \n");
}

}  // namespace
}  // namespace OstraneLP
