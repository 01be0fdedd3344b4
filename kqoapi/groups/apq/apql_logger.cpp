/*
 * Carries one log call from the severity test to storage and output. Both logMessage forms drop
 * what the category does not enable and pass the rest to log, which stamps and fills the record,
 * then stores it, shows it to the observer, publishes this buffer or asks the manager to publish
 * all, each by its own level. publish drains the buffer in the configured order under the buffer's
 * sequence lock. The scratch buffer has a mutex of its own and takes no part in this path.
 */
#include "kqoapi/groups/apq/apql_logger.h"

#include "kqoapi/groups/apq/apql_context.h"
#include "kqoapi/groups/apq/apql_recordutil.h"
#include "kqoapi/groups/fnd/fnds_assert.h"
#include "kqoapi/groups/fnd/fnds_stdexceptiontranslator.h"

namespace OstraneLP {
namespace {

// Holds a record buffer for a whole publication, even past an observer that
// throws.
class SequenceGuard {
public:
    explicit SequenceGuard(apql_RecordBuffer* buffer) : d_buffer_p(buffer) {
        // With the fixed-size buffer this holds its recursive mutex: the length, back and pop
        // calls inside publish can lock it again on the same thread, while pushes from other
        // threads wait.
        d_buffer_p->beginSequence();
    }
    ~SequenceGuard() { d_buffer_p->endSequence(); }
    SequenceGuard(const SequenceGuard&) = delete;
    SequenceGuard& operator=(const SequenceGuard&) = delete;

private:
    apql_RecordBuffer* d_buffer_p;
};

}  // namespace

// d_scratchBuffer_p is declared before d_allocator_p and so initialized first; its allocation has
// to use the parameter, as the member is not yet set at that point.
apql_Logger::apql_Logger(apql_Observer* observer, apql_RecordBuffer* recordBuffer,
                         const fndm_Schema* userSchema, const UserPopulatorCallback& populator,
                         const PublishAllCallback& publishAll, int messageBufferSize,
                         LogOrder logOrder, fndma_Allocator* allocator)
    : d_observer_p(observer),
      d_recordBuffer_p(recordBuffer),
      d_userSchema_p(userSchema),
      d_populator(populator),
      d_publishAll(publishAll),
      d_scratchBuffer_p(static_cast<char*>(allocator->allocate(messageBufferSize))),
      d_scratchBufferSize(messageBufferSize),
      d_allocator_p(allocator),
      d_logOrder(logOrder) {
    if (d_scratchBuffer_p == nullptr) fnds_StdExceptionTranslator::throwBadAlloc();
}

apql_Logger::~apql_Logger() {
    FNDS_ASSERT(d_observer_p);
    FNDS_ASSERT(d_recordBuffer_p);
    FNDS_ASSERT(d_userSchema_p);
    FNDS_ASSERT(d_publishAll.isSet());
    FNDS_ASSERT(d_scratchBuffer_p);
    FNDS_ASSERT(d_allocator_p);
    // This needs the buffer to exist still, which is why the manager deletes its loggers before
    // its own record buffer.
    d_recordBuffer_p->removeAll();
    d_allocator_p->deallocate(d_scratchBuffer_p);
}

void apql_Logger::logMessage(const apql_Category& category, int severity, const char* fileName,
                             int lineNumber, const char* message) {
    FNDS_ASSERT(fileName);
    FNDS_ASSERT(message);
    if (fileName == nullptr || message == nullptr) return;
    const apql_Category::Levels levels = category.levels();
    // A record that would go straight back is not taken at all.
    if (levels.max < severity) return;
    apql_Record* record = apql_RecordUtil::getRecord();
    apql_RecordAttributes& fields = record->fixedFields();
    try {
        fields.setMessage(message);
        fields.setFileName(fileName);
    } catch (...) {
        apql_RecordUtil::releaseRecord(record);
        throw;
    }
    fields.setLineNumber(lineNumber);
    log(levels, category.categoryName(), severity, record);
}

void apql_Logger::logMessage(const apql_Category& category, int severity, apql_Record* record) {
    FNDS_ASSERT(record);
    if (record == nullptr) return;
    const apql_Category::Levels levels = category.levels();
    if (levels.max < severity) {
        apql_RecordUtil::releaseRecord(record);
        return;
    }
    log(levels, category.categoryName(), severity, record);
}

void apql_Logger::log(const apql_Category::Levels& levels, const char* categoryName, int severity,
                      apql_Record* record) {
    // Shared first: from here on the handle gives the record back, whatever
    // throws.
    const apql_RecordUtil::Handle handle = apql_RecordUtil::share(record, d_allocator_p);
    apql_RecordUtil::stamp(record, categoryName, severity);
    if (d_populator.isSet()) d_populator(&record->userFields(), *d_userSchema_p);

    // Each level is tested on its own. With record 100, pass 50, trigger 20 and trigger-all 10,
    // severity 15 is stored, passed on and triggers this buffer, but not the other loggers.
    // Storing first puts the triggering record into the batch that it triggers.
    if (levels.record >= severity) d_recordBuffer_p->pushBack(handle);
    if (levels.pass >= severity) {
        d_observer_p->publish(handle, apql_Context(apql_Transmission::PASSTHROUGH, 0, 1));
    }
    if (levels.trigger >= severity) publish(apql_Transmission::TRIGGER);
    if (levels.triggerAll >= severity) d_publishAll(apql_Transmission::TRIGGER_ALL);
}

void apql_Logger::publish(apql_Transmission::Cause cause) {
    SequenceGuard sequence(d_recordBuffer_p);
    // Taken once, so that observers see a fixed length: three records arrive as 0, 1 and 2 of 3.
    // Records pushed meanwhile cannot lengthen the loop.
    const int length = d_recordBuffer_p->length();
    // The buffer is checked at every step and each record leaves it before
    // the observer sees it: an observer that logs on this thread may push
    // records that evict others, or publish the buffer itself, meanwhile.
    for (int index = 0; index < length && d_recordBuffer_p->length() > 0; ++index) {
        apql_RecordUtil::Handle record;
        if (d_logOrder == apql_LoggerManagerConfiguration::LIFO) {
            // Copied before the pop: back gives a reference into the queue, and the copy keeps the
            // record alive once its slot is gone.
            record = d_recordBuffer_p->back();
            d_recordBuffer_p->popBack();
        } else {
            record = d_recordBuffer_p->front();
            d_recordBuffer_p->popFront();
        }
        d_observer_p->publish(record, apql_Context(cause, index, length));
    }
}

void apql_Logger::removeAll() {
    d_recordBuffer_p->removeAll();
}

char* apql_Logger::obtainMessageBuffer(ctqmt_Mutex** mutex, int* bufferSize) {
    FNDS_ASSERT(mutex);
    FNDS_ASSERT(bufferSize);
    // Without a way to hand the mutex back, the buffer stays locked for good.
    if (mutex == nullptr || bufferSize == nullptr) return nullptr;
    d_scratchBufferMutex.lock();
    *mutex = &d_scratchBufferMutex;
    *bufferSize = d_scratchBufferSize;
    return d_scratchBuffer_p;
}

}  // namespace OstraneLP
