#pragma once

#include <mutex>

namespace platform {

// A lock's place in the program's lock order, and its name for messages. A
// thread may take a ranked lock only while every ranked lock it holds has an
// order no higher, or when it holds that very lock already (a recursive lock
// taken again can't wait); equal orders nest (the locks of two series at
// once). The owners of the locks declare the order.
struct LockRank {
    int order;
    const char* name;
};

// The held-lock check. In the test build (PM_LOCK_CHECKS, set for platform
// code when the tests are built) each thread records the ranked locks it
// holds, and a lock taken out of order, or a wait for the user under any
// ranked lock, ends the process at once with a message naming the locks: the
// test that did it fails even when the other thread's half of the deadlock
// never came. Elsewhere these record and check nothing.

// The calling thread is about to take `lock`, of the rank (before it waits
// for it).
void NoteLockTaking(const LockRank& rank, const void* lock);
// The calling thread took `lock` without waiting (a try that succeeded):
// recorded, not checked.
void NoteLockTried(const LockRank& rank, const void* lock);
// The calling thread let go of `lock` once.
void NoteLockReleased(const void* lock);
// For code that waits for the user (`what` names it): no ranked lock may be
// held meanwhile, since another thread waiting on it would stop until the
// user answers.
void ExpectNoRankedLockHeld(const char* what);

// A recursive mutex with a rank, for std::lock_guard and std::unique_lock.
// A lock taken by try_lock is recorded but never checked: it can't wait.
class RankedRecursiveMutex {
public:
    explicit RankedRecursiveMutex(const LockRank& rank) : rank_(rank) {}
    RankedRecursiveMutex(const RankedRecursiveMutex&) = delete;
    RankedRecursiveMutex& operator=(const RankedRecursiveMutex&) = delete;

    void lock();
    void unlock();
    bool try_lock();

private:
    std::recursive_mutex mutex_;
    LockRank rank_;
};

}  // namespace platform
