#pragma once

#include <string_view>

#include "kqoapi/groups/apq/apql_string.h"
#include "kqoapi/groups/fnd/fndma_allocator.h"
#include "kqoapi/groups/fnd/fndsb_memoutstreambuf.h"
#include "kqoapi/groups/fnd/fndt_datetime.h"

namespace OstraneLP {

// The fixed fields of a log record: when, where and what. A new value has the
// unset time stamp (0001-01-01 24:00:00.000), zero numbers and empty texts.
// The message is kept zero-terminated, the zero not counted in its length.
class apql_RecordAttributes {
public:
    // Texts come from allocator (null: the default allocator).
    explicit apql_RecordAttributes(fndma_Allocator* allocator = nullptr);
    apql_RecordAttributes(const apql_RecordAttributes&) = delete;
    apql_RecordAttributes& operator=(const apql_RecordAttributes&) = delete;

    void setTimestamp(const fndt_Datetime& timestamp) { d_timestamp = timestamp; }
    void setProcessID(int processID) { d_processID = processID; }
    void setThreadID(int threadID) { d_threadID = threadID; }
    // A null text counts as empty (as for the setters below).
    void setFileName(const char* fileName);
    void setLineNumber(int lineNumber) { d_lineNumber = lineNumber; }
    void setCategory(const char* category);
    void setSeverity(int severity) { d_severity = severity; }
    // Replaces the message, keeping the buffer's memory for the next one.
    void setMessage(std::string_view message);

    const fndt_Datetime& timestamp() const { return d_timestamp; }
    int processID() const { return d_processID; }
    int threadID() const { return d_threadID; }
    const char* fileName() const { return d_fileName.c_str(); }
    int lineNumber() const { return d_lineNumber; }
    const char* category() const { return d_category.c_str(); }
    int severity() const { return d_severity; }
    const char* message() const;
    int messageLength() const { return d_message.length(); }

private:
    fndt_Datetime d_timestamp;
    int d_processID = 0;
    int d_threadID = 0;
    apql_String d_fileName;
    int d_lineNumber = 0;
    apql_String d_category;
    int d_severity = 0;
    fndsb_MemOutStreamBuf d_message;
};

}  // namespace OstraneLP
