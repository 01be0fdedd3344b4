/*
 * Keeps a list, one per thread, of the ranked locks held, and ends the process when a lock is
 * taken against the order or a wait for the user starts under one. RankedRecursiveMutex reports to
 * it around its inner mutex: the check comes before the blocking lock, a try is recorded only once
 * it succeeds, and an unlock drops one record. The list is thread_local, so it needs no lock of
 * its own. Without PM_LOCK_CHECKS the note functions are empty and the mutex methods only forward.
 */
#include "platform/base/ranked_mutex.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace platform {

#ifdef PM_LOCK_CHECKS

// The sanitizers' symbolised stack, where a sanitizer is linked in: it names
// the site that broke the order.
extern "C" void __sanitizer_print_stack_trace() __attribute__((weak));

namespace {

struct HeldLock {
    LockRank rank;
    const void* lock;
};

// The locks the thread holds, in the order taken.
thread_local std::vector<HeldLock> t_held;

[[noreturn]] void Fail(const char* what, const LockRank& held) {
    std::fprintf(stderr, "lock order: %s while holding the %s lock (order %d)\n", what, held.name,
                 held.order);
    // The symbol is weak, so its address is null when no sanitizer is linked in.
    if (__sanitizer_print_stack_trace != nullptr) __sanitizer_print_stack_trace();
    std::fflush(stderr);
    std::abort();
}

}  // namespace

void NoteLockTaking(const LockRank& rank, const void* lock) {
    const bool again = std::any_of(t_held.begin(), t_held.end(),
                                   [&](const HeldLock& held) { return held.lock == lock; });
    // Searches the whole list, not just its end, since a try may put a lower order after a higher
    // one: with 30 held and 10 then taken by a try, taking 20 still finds the 30.
    const auto above = std::find_if(t_held.begin(), t_held.end(), [&](const HeldLock& held) {
        return held.rank.order > rank.order;
    });
    if (!again && above != t_held.end()) {
        char what[160];
        std::snprintf(what, sizeof what, "taking the %s lock (order %d)", rank.name, rank.order);
        Fail(what, above->rank);
    }
    // A lock taken again gets a second record, so records and releases match one to one.
    t_held.push_back({rank, lock});
}

void NoteLockTried(const LockRank& rank, const void* lock) {
    t_held.push_back({rank, lock});
}

void NoteLockReleased(const void* lock) {
    const auto it = std::find_if(t_held.rbegin(), t_held.rend(),
                                 [&](const HeldLock& held) { return held.lock == lock; });
    // base() points one past the element a reverse iterator stands for, so next(it).base() is the
    // found record itself. Releasing A from {A, B, A} leaves {A, B}.
    if (it != t_held.rend()) t_held.erase(std::next(it).base());
}

void ExpectNoRankedLockHeld(const char* what) {
    if (!t_held.empty()) Fail(what, t_held.back().rank);
}

void RankedRecursiveMutex::lock() {
    NoteLockTaking(rank_, this);
    mutex_.lock();
}

void RankedRecursiveMutex::unlock() {
    mutex_.unlock();
    NoteLockReleased(this);
}

bool RankedRecursiveMutex::try_lock() {
    if (!mutex_.try_lock()) return false;
    NoteLockTried(rank_, this);
    return true;
}

#else

void NoteLockTaking(const LockRank&, const void*) {}
void NoteLockTried(const LockRank&, const void*) {}
void NoteLockReleased(const void*) {}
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
