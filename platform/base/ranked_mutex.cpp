#include "platform/base/ranked_mutex.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace platform {

#ifdef PM_LOCK_CHECKS

namespace {

// The ranks of the locks the thread holds, in the order taken.
thread_local std::vector<LockRank> t_held;

[[noreturn]] void Fail(const char* what, const LockRank& held) {
    std::fprintf(stderr, "lock order: %s while holding the %s lock (order %d)\n", what, held.name,
                 held.order);
    std::fflush(stderr);
    std::abort();
}

}  // namespace

void NoteLockTaking(const LockRank& rank) {
    for (const LockRank& held : t_held) {
        if (held.order <= rank.order) continue;
        char what[160];
        std::snprintf(what, sizeof what, "taking the %s lock (order %d)", rank.name, rank.order);
        Fail(what, held);
    }
    t_held.push_back(rank);
}

void NoteLockTried(const LockRank& rank) {
    t_held.push_back(rank);
}

void NoteLockReleased(const LockRank& rank) {
    const auto it = std::find_if(t_held.rbegin(), t_held.rend(),
                                 [&](const LockRank& held) { return held.order == rank.order; });
    if (it != t_held.rend()) t_held.erase(std::next(it).base());
}

void ExpectNoRankedLockHeld(const char* what) {
    if (!t_held.empty()) Fail(what, t_held.back());
}

void RankedRecursiveMutex::lock() {
    NoteLockTaking(rank_);
    mutex_.lock();
}

void RankedRecursiveMutex::unlock() {
    mutex_.unlock();
    NoteLockReleased(rank_);
}

bool RankedRecursiveMutex::try_lock() {
    if (!mutex_.try_lock()) return false;
    NoteLockTried(rank_);
    return true;
}

#else

void NoteLockTaking(const LockRank&) {}
void NoteLockTried(const LockRank&) {}
void NoteLockReleased(const LockRank&) {}
void ExpectNoRankedLockHeld(const char*) {}

void RankedRecursiveMutex::lock() {
    mutex_.lock();
}

void RankedRecursiveMutex::unlock() {
    mutex_.unlock();
}

bool RankedRecursiveMutex::try_lock() {
    return mutex_.try_lock();
}

#endif

}  // namespace platform
