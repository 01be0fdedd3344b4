/*
 * Routes log calls by one test, whether the manager singleton exists at the moment of the call. If
 * it does, text, records, buffers and category names go on to the manager or to the calling
 * thread's logger; if not, a pooled record is filled, stamped and printed to standard error at
 * once. Records change hands along the way: getRecord lends one from the pool, and the logMessage
 * that takes it either passes it on or gives it back.
 */
#include "kqoapi/groups/apq/apql_log.h"

#include <cstdarg>
#include <cstdio>
#include <iostream>
#include <new>

#include "kqoapi/groups/apq/apql_context.h"
#include "kqoapi/groups/apq/apql_defaultobserver.h"
#include "kqoapi/groups/apq/apql_loggermanager.h"
#include "kqoapi/groups/apq/apql_recordutil.h"
#include "kqoapi/groups/fnd/fnds_assert.h"

namespace OstraneLP {
namespace {

constexpr int kUninitializedBufferSize = 8192;

// Publishes record, which the caller has filled, straight to standard error.
void publishUninitialized(int severity, apql_Record* record) {
    // The handle comes first, so that it gives the record back to the pool at the end whether or
    // not the observer throws.
    const apql_RecordUtil::Handle handle = apql_RecordUtil::share(record, nullptr);
    apql_RecordUtil::stamp(record, "UNINITIALIZED_LOGGER_MANAGER", severity);
    apql_DefaultObserver observer(&std::cerr);
    // A record printed on its own is a sequence of one: index 0 of length 1.
    observer.publish(handle, apql_Context(apql_Transmission::PASSTHROUGH, 0, 1));
}

// The buffer and mutex of obtainMessageBuffer without a manager. They are
// never destroyed, so a log call during static destruction still finds them.
struct UninitializedBuffer {
    ctqmt_Mutex mutex;
    char buffer[kUninitializedBufferSize];

    static UninitializedBuffer& instance() {
        alignas(UninitializedBuffer) static unsigned char storage[sizeof(UninitializedBuffer)];
        // The function-local static makes the object once even when several threads arrive
        // together, and since only a pointer is static, no destructor is registered for exit.
        static UninitializedBuffer* const buffer = new (storage) UninitializedBuffer;
        return *buffer;
    }
};

}  // namespace

int apql_Log::format(char* buffer, int numBytes, const char* format, ...) {
    if (numBytes < 0) return -1;
    std::va_list arguments;
    va_start(arguments, format);
    const int length =
        std::vsnprintf(buffer, static_cast<std::size_t>(numBytes), format, arguments);
    va_end(arguments);
    // vsnprintf returns the length the whole text needs, without the zero. With numBytes 6,
    // "hello" gives 5; with numBytes 5 it is cut to "hell" and the result is -1.
    return length >= 0 && length < numBytes ? length : -1;
}

void apql_Log::logMessage(const apql_Category* category, int severity, const char* fileName,
                          int lineNumber, const char* message) {
    FNDS_ASSERT(severity > 0 && severity < 256);
    FNDS_ASSERT(fileName);
    FNDS_ASSERT(message);
    if (severity <= 0 || severity >= 256 || fileName == nullptr || message == nullptr) return;
    if (category == nullptr) return;
    if (apql_LoggerManager* manager = apql_LoggerManager::singleton()) {
        manager->getLogger().logMessage(*category, severity, fileName, lineNumber, message);
        return;
    }
    // Without a manager the category may have gone with it (at exit), so
    // nothing of it is read.
    apql_Record* record = getRecord();
    try {
        record->fixedFields().setMessage(message);
        record->fixedFields().setFileName(fileName);
    } catch (...) {
        // Copying the text may throw while the record is still a bare pointer, so it is given back
        // by hand.
        apql_RecordUtil::releaseRecord(record);
        throw;
    }
    record->fixedFields().setLineNumber(lineNumber);
    publishUninitialized(severity, record);
}

void apql_Log::logMessage(const apql_Category* category, int severity, apql_Record* record) {
    FNDS_ASSERT(record);
    if (record == nullptr) return;
    if (severity <= 0 || severity >= 256) {
        // Back first: a handler that throws must not cost the pool a record.
        apql_RecordUtil::releaseRecord(record);
        FNDS_ASSERT(severity > 0 && severity < 256);
        return;
    }
    apql_LoggerManager* manager = apql_LoggerManager::singleton();
    if (manager != nullptr && category != nullptr) {
        manager->getLogger().logMessage(*category, severity, record);
        return;
    }
    // Reached without a manager, and also with one when category is null: the record form still
    // prints then, where the text form drops the message.
    publishUninitialized(severity, record);
}

char* apql_Log::obtainMessageBuffer(ctqmt_Mutex** mutex, int* bufferSize) {
    if (apql_LoggerManager* manager = apql_LoggerManager::singleton()) {
        return manager->getLogger().obtainMessageBuffer(mutex, bufferSize);
    }
    FNDS_ASSERT(mutex);
    FNDS_ASSERT(bufferSize);
    if (mutex == nullptr || bufferSize == nullptr) return nullptr;
    UninitializedBuffer& shared = UninitializedBuffer::instance();
    shared.mutex.lock();
    *mutex = &shared.mutex;
    *bufferSize = kUninitializedBufferSize;
    return shared.buffer;
}

const apql_Category* apql_Log::setCategory(const char* categoryName) {
    FNDS_ASSERT(categoryName);
    if (categoryName == nullptr) return nullptr;
    apql_LoggerManager* manager = apql_LoggerManager::singleton();
    return manager != nullptr ? manager->setCategory(categoryName) : nullptr;
}

apql_Record* apql_Log::getRecord() {
    return apql_RecordUtil::getRecord();
}

}  // namespace OstraneLP
