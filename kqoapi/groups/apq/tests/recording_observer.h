#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "kqoapi/groups/apq/apql_observer.h"
#include "kqoapi/groups/fnd/fndm_elemref.h"
#include "kqoapi/groups/fnd/fndtu_epoch.h"

namespace OstraneLP {

// What an observer was handed, one entry a record.
struct Published {
    std::string message;
    std::string category;
    std::string fileName;
    int lineNumber;
    int severity;
    int threadID;
    std::int64_t millisecondsSinceEpoch;
    int numUserFields;
    apql_Transmission::Cause cause;
    int index;
    int length;
};

// Keeps what it is handed, from any thread. A hook, when set, runs after
// each record is kept, outside the observer's lock, so it may log.
class RecordingObserver : public apql_Observer {
public:
    void publish(const ctqma_SharedPtr<apql_Record>& record, const apql_Context& context) override {
        const apql_RecordAttributes& fields = record.ptr()->fixedFields();
        const Published entry{fields.message(),
                              fields.category(),
                              fields.fileName(),
                              fields.lineNumber(),
                              fields.severity(),
                              fields.threadID(),
                              (fields.timestamp() - fndtu_Epoch::epoch()).totalMilliseconds(),
                              record.ptr()->userFields().length(),
                              context.transmissionCause(),
                              context.recordIndex(),
                              context.sequenceLength()};
        std::function<void(const Published&)> hook;
        {
            std::lock_guard<std::mutex> lock(d_mutex);
            d_published.push_back(entry);
            hook = d_hook;
        }
        if (hook) hook(entry);
    }

    // Everything handed over since the last take.
    std::vector<Published> take() {
        std::lock_guard<std::mutex> lock(d_mutex);
        return std::exchange(d_published, {});
    }
    void setHook(std::function<void(const Published&)> hook) {
        std::lock_guard<std::mutex> lock(d_mutex);
        d_hook = std::move(hook);
    }

private:
    std::mutex d_mutex;
    std::vector<Published> d_published;
    std::function<void(const Published&)> d_hook;
};

// The messages of published, in order.
inline std::vector<std::string> messagesOf(const std::vector<Published>& published) {
    std::vector<std::string> messages;
    for (const Published& entry : published) messages.push_back(entry.message);
    return messages;
}

}  // namespace OstraneLP
