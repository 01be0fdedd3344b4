#pragma once

#include "kqoapi/groups/apq/apql_category.h"
#include "kqoapi/groups/apq/apql_record.h"
#include "kqoapi/groups/ctq/ctqmt_mutex.h"

namespace OstraneLP {

// The calls code logs with. With a logger manager they go to the calling
// thread's logger; without one (before the manager is made, or once it is
// gone at exit) records are written at once to standard error under the
// category "UNINITIALIZED_LOGGER_MANAGER".
struct apql_Log {
    // Formats as snprintf into buffer of numBytes bytes; the number of
    // characters written when the whole text fit with its terminating zero,
    // else -1 (also for a numBytes below 0 or a format error).
    static int format(char* buffer, int numBytes, const char* format, ...)
        __attribute__((format(printf, 3, 4)));

    // Logs message (copied) from fileName and lineNumber in category with
    // severity. Severity outside 1..255 and a null fileName or message are
    // assertions and log nothing; a null category logs nothing.
    static void logMessage(const apql_Category* category, int severity, const char* fileName,
                           int lineNumber, const char* message);
    // Logs record, a record of getRecord whose message, file and line the
    // caller has set; the call takes it over. Without a manager, or with a
    // null category, it goes to standard error. A null record, and severity
    // outside 1..255 (the record goes back unlogged), are assertions.
    static void logMessage(const apql_Category* category, int severity, apql_Record* record);

    // The calling thread's logger's message buffer (apql_Logger::
    // obtainMessageBuffer); without a manager one process-wide buffer of 8192
    // bytes behind its own mutex. Either way the mutex comes back locked and
    // the caller unlocks it when done. A null argument is an assertion and
    // gives null, with nothing locked.
    static char* obtainMessageBuffer(ctqmt_Mutex** mutex, int* bufferSize);

    // The manager's setCategory (name); null without a manager. A null name
    // is an assertion and gives null.
    static const apql_Category* setCategory(const char* categoryName);

    // A record of the process-wide pool, with no user fields, an empty
    // message and file name and line 0, for the logMessage taking a record.
    static apql_Record* getRecord();
};

}  // namespace OstraneLP
