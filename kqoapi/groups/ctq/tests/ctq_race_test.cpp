// The concurrency tests; tools/tsan-tests.sh also runs them under
// ThreadSanitizer, selecting them by name.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "kqoapi/groups/ctq/ctqmt_once.h"
#include "kqoapi/groups/ctq/ctqmt_qlock.h"
#include "kqoapi/groups/ctq/ctqs_atomicutil.h"

namespace OstraneLP {
namespace {

constexpr int kThreads = 6;

void joinAll(std::vector<std::thread>& threads) {
    for (std::thread& thread : threads) thread.join();
}

// Each thread queues only after the one before it is seen in the queue, so
// arrival order is known; the lock must grant it in that order.
TEST(CtqRace, QueueLockHandsOverInArrivalOrder) {
    ctqmt_QLock qlock;
    ctqmt_QLockGuard holder(&qlock, true);
    std::vector<int> order;  // written only under the lock
    std::vector<std::atomic<const ctqmt_QLockGuard*>> guards(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            ctqmt_QLockGuard guard(&qlock);
            guards[i] = &guard;
            guard.lock();
            order.push_back(i);
            guard.unlock();
        });
        while (guards[i] == nullptr || qlock.lastWaiter() != guards[i]) {
            std::this_thread::yield();
        }
    }
    holder.unlock();
    joinAll(threads);
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4, 5}), order);
    EXPECT_EQ(nullptr, qlock.lastWaiter());
}

TEST(CtqRace, QueueLockExcludesUnderContention) {
    constexpr int kRounds = 2000;
    ctqmt_QLock qlock;
    int counter = 0;  // guarded only by the queue lock
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&] {
            ctqmt_QLockGuard guard(&qlock);
            for (int round = 0; round < kRounds; ++round) {
                guard.lock();
                ++counter;
                guard.unlock();
            }
        });
    }
    joinAll(threads);
    EXPECT_EQ(kThreads * kRounds, counter);
}

// The first thread in cancels, so exactly one more runs the initialisation;
// every thread that is turned away must already see its result.
TEST(CtqRace, OnceRunsAgainAfterCancelAndThenNeverAgain) {
    ctqmt_Once once;
    std::atomic<int> attempts{0};
    int value = 0;  // written inside the gate only
    std::vector<int> seen(kThreads, 0);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            ctqmt_OnceGuard guard(&once);
            while (guard.enter()) {
                if (++attempts == 1) {
                    guard.cancel();
                    continue;
                }
                value = 42;
                guard.leave();
            }
            seen[i] = value;
        });
    }
    joinAll(threads);
    EXPECT_EQ(2, attempts.load());
    EXPECT_TRUE(once.isDone());
    EXPECT_EQ(std::vector<int>(kThreads, 42), seen);
}

TEST(CtqRace, AtomicCountersAndSpinLockUnderContention) {
    constexpr int kRounds = 5000;
    ctqs_AtomicUtil::Int count{0};
    ctqs_AtomicUtil::Int64 count64{0};
    ctqs_AtomicUtil::SpinLock spin{0};
    int guarded = 0;  // guarded only by the spin lock
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&] {
            for (int round = 0; round < kRounds; ++round) {
                ctqs_AtomicUtil::addAndFetch(&count, 1);
                ctqs_AtomicUtil::addInt64Nv(&count64, std::int64_t{1} << 32);
                ctqs_AtomicUtil::spinLock(&spin);
                ++guarded;
                ctqs_AtomicUtil::spinUnlock(&spin);
            }
        });
    }
    joinAll(threads);
    EXPECT_EQ(kThreads * kRounds, ctqs_AtomicUtil::getInt(count));
    EXPECT_EQ((std::int64_t{kThreads} * kRounds) << 32, ctqs_AtomicUtil::getInt64(count64));
    EXPECT_EQ(kThreads * kRounds, guarded);
}

}  // namespace
}  // namespace OstraneLP
