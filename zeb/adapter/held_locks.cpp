/*
 * Records each lock entered in a list of the calling thread's own, so Leave must run on the thread
 * that called Enter.
 */
#include "zeb/adapter/held_locks.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace zeb {
namespace {

struct Held {
    std::uint32_t handle;
    std::shared_ptr<void> object;
    std::recursive_mutex* mutex;
};

std::vector<Held>& ThisThreadsLocks() {
    thread_local std::vector<Held> held;
    return held;
}

}  // namespace

void HeldLocks::Enter(std::uint32_t handle, std::shared_ptr<void> object,
                      std::recursive_mutex& mutex) {
    mutex.lock();
    ThisThreadsLocks().push_back({handle, std::move(object), &mutex});
}

void HeldLocks::Leave(std::uint32_t handle) {
    std::vector<Held>& held = ThisThreadsLocks();
    const auto it = std::find_if(held.rbegin(), held.rend(),
                                 [handle](const Held& entry) { return entry.handle == handle; });
    if (it == held.rend()) return;
    // Moved out before the erase, so the object that owns the mutex outlives the unlock even when
    // this is its last reference.
    Held left = std::move(*it);
    // A reverse iterator's base() is one element further on, hence the next().
    held.erase(std::next(it).base());
    left.mutex->unlock();
}

}  // namespace zeb
