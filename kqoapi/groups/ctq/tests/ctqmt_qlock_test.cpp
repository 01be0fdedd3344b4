/*
 * Exercises a lock whose guards form a queue, with lastWaiter giving the guard at its tail, or
 * null when the lock is free. The tests go from a single thread through hand-over between two
 * threads and misuse to the slot on which a guard waits for its predecessor's signal.
 */
#include "kqoapi/groups/ctq/ctqmt_qlock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "kqoapi/groups/fnd/fnds_assert.h"
#include "kqoapi/groups/fnd/fnds_logicerror.h"

namespace OstraneLP {
namespace {

TEST(CtqmtQLock, OneThreadLocksTriesAndUnlocks) {
    ctqmt_QLock qlock;
    ctqmt_QLockGuard guard(&qlock);
    ctqmt_QLockGuard other(&qlock);
    guard.lock();
    EXPECT_TRUE(guard.isLocked());
    EXPECT_EQ(&guard, qlock.lastWaiter());
    // The results differ by cause: 0 means taken, 1 means another guard holds the lock, and -1
    // means this guard already does.
    EXPECT_EQ(-1, guard.tryLock());
    EXPECT_EQ(1, other.tryLock());
    guard.unlock();
    EXPECT_EQ(nullptr, qlock.lastWaiter());
    EXPECT_EQ(0, other.tryLock());
    EXPECT_EQ(1, guard.tryLock());
    other.unlockIfLocked();
    // The second call finds the guard unlocked and must do nothing, where unlock would assert.
    other.unlockIfLocked();
    EXPECT_EQ(nullptr, qlock.lastWaiter());
}

// A guard must queue afresh each time: a signal left in its ready slot from
// the last hand-over would let it in while another guard holds the lock.
TEST(CtqmtQLock, AGuardQueuesAfreshAfterAHandOver) {
    ctqmt_QLock qlock;
    ctqmt_QLockGuard mine(&qlock, true);
    std::atomic<bool> mineHeld{true};
    std::atomic<int> step{0};
    bool overlapped = false;
    // This guard queues behind mine, gets the first hand-over, and queues a second time once step
    // is 2.
    std::thread other([&] {
        ctqmt_QLockGuard guard(&qlock, true);
        guard.unlock();
        step = 1;
        while (step != 2) std::this_thread::yield();
        guard.lock();
        overlapped = mineHeld;
    });
    // Waiting until the tail is no longer mine proves that the other guard has queued, so the
    // unlock is a real hand-over and not the release of a lock nobody wants.
    const auto handOver = [&] {
        while (qlock.lastWaiter() == &mine) std::this_thread::yield();
        // Cleared before the unlock, because the successor may read the flag as soon as it gets
        // in.
        mineHeld = false;
        mine.unlock();
    };
    handOver();
    while (step != 1) std::this_thread::yield();
    mine.lock();
    mineHeld = true;
    // The other guard may queue only now, with mineHeld already true, so entering too early would
    // be recorded as an overlap.
    step = 2;
    handOver();
    other.join();
    EXPECT_FALSE(overlapped);
    EXPECT_EQ(nullptr, qlock.lastWaiter());
}

TEST(CtqmtQLock, DestructorUnlocks) {
    ctqmt_QLock qlock;
    { ctqmt_QLockGuard guard(&qlock, true); }
    EXPECT_EQ(nullptr, qlock.lastWaiter());
}

// Unlocking through a guard that does not hold the lock would wait forever
// for a successor; it is a broken precondition instead.
TEST(CtqmtQLock, MisuseIsAnAssertion) {
    fnds_AssertHandlerGuard handler(&fnds_Assert::failThrow);
    ctqmt_QLock qlock;
    ctqmt_QLockGuard holder(&qlock, true);
    ctqmt_QLockGuard idle(&qlock);
    // Caught by hand because the text matters too: it must name the component and the failed
    // condition.
    try {
        idle.unlock();
        ADD_FAILURE() << "no assertion";
    } catch (const fnds_LogicError& error) {
        EXPECT_NE(std::string::npos, std::string(error.what()).find("ctqmt_qlock:"));
        EXPECT_NE(std::string::npos, std::string(error.what()).find("d_locked"));
    }
    EXPECT_THROW(holder.lock(), fnds_LogicError);
    EXPECT_THROW(ctqmt_QLockGuard().lock(), fnds_LogicError);
    EXPECT_TRUE(holder.isLocked());
}

TEST(CtqmtQLockSlot, ASignalBeforeTheWaitNeedsNoSemaphore) {
    ctqmt_QLockSlot slot;
    slot.signal();
    EXPECT_FALSE(slot.hasSleeper());
    EXPECT_FALSE(slot.wait(0));
}

TEST(CtqmtQLockSlot, ASleepingWaiterIsWokenThroughItsSemaphore) {
    ctqmt_QLockSlot slot;
    bool slept = false;
    // The result of wait tells whether the thread had to sleep; here the signal is held back until
    // it does, so true is expected.
    std::thread waiter([&] { slept = slot.wait(0); });
    while (!slot.hasSleeper()) std::this_thread::yield();
    slot.signal();
    waiter.join();
    EXPECT_TRUE(slept);
}

}  // namespace
}  // namespace OstraneLP
