/*
 * Waits on a standard condition through a mutex the caller already locked.
 */
#include "kqoapi/groups/ctq/ctqmt_condition.h"

#include <mutex>

namespace OstraneLP {

void ctqmt_Condition::wait(ctqmt_Mutex* mutex) {
    std::unique_lock<std::mutex> held(mutex->d_mutex, std::adopt_lock);
    d_condition.wait(held);
    // Without this, held's destructor would unlock the caller's mutex.
    held.release();
}

}  // namespace OstraneLP
