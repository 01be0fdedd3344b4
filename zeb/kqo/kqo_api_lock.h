#pragma once

#include <mutex>

namespace zeb {

// KQOAPI's process-wide state is unguarded and the adapter calls it from the program's threads
// (requests, connect, disconnect) and from its receive thread (replies), so every call takes
// this one lock. It is a leaf lock: held for the call alone, never while the program is called
// back or another lock is taken.
std::mutex& KqoApiLock();

// Runs one KQOAPI call under the lock and gives its result.
template <typename Call>
auto CallKqo(Call&& call) {
    std::lock_guard lock(KqoApiLock());
    return call();
}

}  // namespace zeb
