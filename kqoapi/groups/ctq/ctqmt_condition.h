#pragma once

#include <condition_variable>

#include "kqoapi/groups/ctq/ctqmt_mutex.h"

namespace OstraneLP {

// Threads wait here with a ctqmt_Mutex held; a wait may also end without a
// signal, so callers wait in a loop over their own predicate.
class ctqmt_Condition {
public:
    ctqmt_Condition() = default;
    ctqmt_Condition(const ctqmt_Condition&) = delete;
    ctqmt_Condition& operator=(const ctqmt_Condition&) = delete;

    // Unlocks mutex (held by the caller) while waiting and locks it again
    // before returning.
    void wait(ctqmt_Mutex* mutex);
    // Wakes one waiting thread, if any.
    void signal() { d_condition.notify_one(); }
    // Wakes every waiting thread.
    void broadcast() { d_condition.notify_all(); }

private:
    std::condition_variable d_condition;
};

}  // namespace OstraneLP
