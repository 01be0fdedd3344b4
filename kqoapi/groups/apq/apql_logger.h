#pragma once

#include "kqoapi/groups/apq/apql_category.h"
#include "kqoapi/groups/apq/apql_loggermanagerconfiguration.h"
#include "kqoapi/groups/apq/apql_observer.h"
#include "kqoapi/groups/apq/apql_record.h"
#include "kqoapi/groups/apq/apql_recordbuffer.h"
#include "kqoapi/groups/apq/apql_transmission.h"
#include "kqoapi/groups/ctq/ctqf_vfunc1.h"
#include "kqoapi/groups/ctq/ctqmt_mutex.h"
#include "kqoapi/groups/fnd/fndm_schema.h"
#include "kqoapi/groups/fnd/fndma_allocator.h"

namespace OstraneLP {

class apql_LoggerManager;

// Takes log records for one record buffer: by the four threshold levels of a
// record's category it stores the record, passes it to the observer,
// publishes the buffer (trigger) or has the manager publish every logger
// (trigger-all). Loggers are made and destroyed only by the logger manager;
// one logger serves any number of threads.
class apql_Logger {
public:
    using UserPopulatorCallback = apql_LoggerManagerConfiguration::UserPopulatorCallback;
    using LogOrder = apql_LoggerManagerConfiguration::LogOrder;
    // Makes the manager publish every logger for the cause given.
    using PublishAllCallback = ctqf_Vfunc1<apql_Transmission::Cause>;

    apql_Logger(const apql_Logger&) = delete;
    apql_Logger& operator=(const apql_Logger&) = delete;

    // Logs message (copied) from fileName and lineNumber in category, with
    // severity (1..255, lower is more severe). A null fileName or message is
    // an assertion and logs nothing. Throws what the record pool or the
    // allocator throws, with nothing logged.
    void logMessage(const apql_Category& category, int severity, const char* fileName,
                    int lineNumber, const char* message);
    // Logs record, a record of apql_Log::getRecord whose message, file and
    // line the caller has set; the logger takes it over (the pool gets it
    // back when nobody holds it any more, at once when the category does not
    // enable severity). A null record is an assertion.
    void logMessage(const apql_Category& category, int severity, apql_Record* record);

    // Hands every record of the buffer to the observer, newest first under
    // LIFO and oldest first under FIFO, as a sequence indexed from 0.
    void publish() { publish(apql_Transmission::MANUAL_PUBLISH); }
    // Drops every unpublished record.
    void removeAll();

    // The logger's message buffer, for text formatted before it is logged:
    // locks the buffer's mutex and returns the buffer, with the mutex and the
    // buffer's size in bytes in *mutex and *bufferSize. The caller unlocks
    // the mutex when done with the buffer. A null argument is an assertion
    // and gives null, with nothing locked.
    char* obtainMessageBuffer(ctqmt_Mutex** mutex, int* bufferSize);
    int messageBufferSize() const { return d_scratchBufferSize; }

private:
    friend class apql_LoggerManager;

    // Every pointer must be set and messageBufferSize greater than 0 (the
    // manager checks); the observer, buffer and schema must outlive the
    // logger.
    apql_Logger(apql_Observer* observer, apql_RecordBuffer* recordBuffer,
                const fndm_Schema* userSchema, const UserPopulatorCallback& populator,
                const PublishAllCallback& publishAll, int messageBufferSize, LogOrder logOrder,
                fndma_Allocator* allocator);
    // Drops the unpublished records.
    ~apql_Logger();

    // The record already taken from the pool, category enabled.
    void log(const apql_Category::Levels& levels, const char* categoryName, int severity,
             apql_Record* record);
    void publish(apql_Transmission::Cause cause);

    apql_Observer* d_observer_p;
    apql_RecordBuffer* d_recordBuffer_p;
    const fndm_Schema* d_userSchema_p;
    UserPopulatorCallback d_populator;
    PublishAllCallback d_publishAll;
    char* d_scratchBuffer_p;
    int d_scratchBufferSize;
    ctqmt_Mutex d_scratchBufferMutex;
    fndma_Allocator* d_allocator_p;
    LogOrder d_logOrder;
};

}  // namespace OstraneLP
