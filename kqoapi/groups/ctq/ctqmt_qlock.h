#pragma once

#include <atomic>

#include "kqoapi/groups/ctq/ctqmt_qlockslot.h"

namespace OstraneLP {

class ctqmt_QLockGuard;

// A fair lock: threads queue behind each other through guards on their own
// stacks and are served strictly in arrival order. The lock itself is one
// word, the last guard in the queue, null when free.
class ctqmt_QLock {
public:
    ctqmt_QLock() = default;
    ctqmt_QLock(const ctqmt_QLock&) = delete;
    ctqmt_QLock& operator=(const ctqmt_QLock&) = delete;

    // The guard that queued last, null when the lock is free; a snapshot for
    // diagnostics, stale as soon as it is returned.
    const ctqmt_QLockGuard* lastWaiter() const { return d_last.load(); }

private:
    friend class ctqmt_QLockGuard;
    std::atomic<ctqmt_QLockGuard*> d_last{nullptr};
};

// One thread's place in a lock's queue; it lives on that thread's stack.
class ctqmt_QLockGuard {
public:
    // Spins before a thread sleeps: waiting for the lock, and, when unlocking,
    // waiting for a successor that has queued but not yet linked itself.
    static constexpr int kLockSpins = 100;
    static constexpr int kUnlockSpins = 1000;

    ctqmt_QLockGuard() = default;
    explicit ctqmt_QLockGuard(ctqmt_QLock* qlock) : d_qlock_p(qlock) {}
    ctqmt_QLockGuard(ctqmt_QLock* qlock, bool doLock);
    ~ctqmt_QLockGuard() { unlockIfLocked(); }
    ctqmt_QLockGuard(const ctqmt_QLockGuard&) = delete;
    ctqmt_QLockGuard& operator=(const ctqmt_QLockGuard&) = delete;

    // Only while not locked.
    void setQLock(ctqmt_QLock* qlock);

    void lock();
    // 0 when taken now, 1 when another guard holds the lock, -1 when this
    // guard already holds it.
    int tryLock();
    void unlock();
    void unlockIfLocked();
    bool isLocked() const { return d_locked; }

private:
    ctqmt_QLock* d_qlock_p = nullptr;
    // Written by the guard that queues behind this one before it signals
    // d_successor, read by this guard only after that signal.
    ctqmt_QLockGuard* d_next = nullptr;
    ctqmt_QLockSlot d_ready;
    ctqmt_QLockSlot d_successor;
    bool d_locked = false;
};

}  // namespace OstraneLP
