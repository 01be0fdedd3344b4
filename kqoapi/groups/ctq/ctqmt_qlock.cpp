#include "kqoapi/groups/ctq/ctqmt_qlock.h"

#include "kqoapi/groups/fnd/fnds_assert.h"

namespace OstraneLP {

ctqmt_QLockGuard::ctqmt_QLockGuard(ctqmt_QLock* qlock, bool doLock) : d_qlock_p(qlock) {
    if (doLock) lock();
}

void ctqmt_QLockGuard::setQLock(ctqmt_QLock* qlock) {
    FNDS_ASSERT(!d_locked);
    if (d_locked) return;
    d_qlock_p = qlock;
}

void ctqmt_QLockGuard::lock() {
    FNDS_ASSERT(d_qlock_p);
    FNDS_ASSERT(!d_locked);
    if (d_qlock_p == nullptr || d_locked) return;
    ctqmt_QLockGuard* previous = d_qlock_p->d_last.exchange(this);
    if (previous != nullptr) {
        previous->d_next = this;
        previous->d_successor.signal();
        d_ready.wait(kLockSpins);
    }
    d_locked = true;
}

int ctqmt_QLockGuard::tryLock() {
    FNDS_ASSERT(d_qlock_p);
    if (d_qlock_p == nullptr) return 1;
    if (d_locked) return -1;
    ctqmt_QLockGuard* expected = nullptr;
    if (!d_qlock_p->d_last.compare_exchange_strong(expected, this)) return 1;
    d_locked = true;
    return 0;
}

void ctqmt_QLockGuard::unlock() {
    // Unlocking a guard that does not hold the lock would wait forever for a
    // successor that never comes.
    FNDS_ASSERT(d_locked);
    if (!d_locked) return;
    ctqmt_QLockGuard* expected = this;
    if (!d_qlock_p->d_last.compare_exchange_strong(expected, nullptr)) {
        // A successor has swapped itself in; it may not have linked itself yet.
        d_successor.wait(kUnlockSpins);
        FNDS_ASSERT(d_next != nullptr);
        d_next->d_ready.signal();
    }
    // Nobody touches this guard's slots any more, so it can queue again.
    d_next = nullptr;
    d_ready.reset();
    d_successor.reset();
    d_locked = false;
}

void ctqmt_QLockGuard::unlockIfLocked() {
    if (d_locked) unlock();
}

}  // namespace OstraneLP
