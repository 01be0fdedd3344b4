// Contention tests of the locking primitives; tools/tsan-tests.sh also runs
// them under ThreadSanitizer, selecting them by name.
#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <thread>
#include <vector>

#include "kqoapi/groups/ctq/ctqf_vfunc1.h"
#include "kqoapi/groups/ctq/ctqfi_vfunc1f2.h"
#include "kqoapi/groups/ctq/ctqmt_condition.h"
#include "kqoapi/groups/ctq/ctqmt_lockguard.h"
#include "kqoapi/groups/ctq/ctqmt_mutex.h"
#include "kqoapi/groups/ctq/ctqmt_readerwriterlock.h"
#include "kqoapi/groups/ctq/ctqmt_recursivemutex.h"
#include "kqoapi/groups/ctq/tests/run_threads.h"
#include "kqoapi/groups/fnd/tests/counting_allocator.h"

namespace OstraneLP {
namespace {

constexpr int kRaceThreads = 4;
constexpr int kRounds = 2000;

TEST(CtqmtRace, MutexKeepsIncrementsWhole) {
    ctqmt_Mutex mutex;
    // A plain int on purpose: only the mutex protects it, so a lapse in exclusion can lose
    // increments or show up as a data race.
    int counter = 0;
    runThreads(kRaceThreads, [&](int) {
        for (int i = 0; i < kRounds; ++i) {
            ctqmt_LockGuard<ctqmt_Mutex> guard(&mutex);
            ++counter;
        }
    });
    EXPECT_EQ(counter, kRaceThreads * kRounds);
}

TEST(CtqmtRace, RecursiveMutexKeepsNestedIncrementsWhole) {
    ctqmt_RecursiveMutex mutex;
    int counter = 0;
    runThreads(kRaceThreads, [&](int) {
        for (int i = 0; i < kRounds; ++i) {
            ctqmt_LockGuard<ctqmt_RecursiveMutex> outer(&mutex);
            ++counter;
            // The same thread locks again while outer still holds the mutex, which would deadlock
            // if it were not recursive. The guards unlock in reverse order, and the mutex is free
            // only after outer goes.
            ctqmt_LockGuard<ctqmt_RecursiveMutex> inner(&mutex);
            ++counter;
        }
    });
    // Two increments per round give 2 * 4 * 2000 = 16000.
    EXPECT_EQ(counter, 2 * kRaceThreads * kRounds);
}

// One producer feeds three consumers through a queue guarded by the mutex. Each consumer rechecks
// its condition in a loop after waking, since another may have taken the item first.
TEST(CtqmtRace, ConditionHandsEveryItemToExactlyOneConsumer) {
    ctqmt_Mutex mutex;
    ctqmt_Condition condition;
    std::deque<int> queue;
    bool done = false;
    std::atomic<long> consumed{0};
    std::atomic<int> taken{0};
    std::vector<std::thread> consumers;
    for (int c = 0; c < kRaceThreads - 1; ++c) {
        consumers.emplace_back([&] {
            for (;;) {
                mutex.lock();
                while (queue.empty() && !done) condition.wait(&mutex);
                // Empty at this point means done is set as well. Testing the queue and not done
                // makes consumers drain what is left before they return.
                if (queue.empty()) {
                    mutex.unlock();
                    return;
                }
                const int item = queue.front();
                queue.pop_front();
                mutex.unlock();
                // The totals are atomic because they are updated after the mutex has been
                // released.
                consumed += item;
                ++taken;
            }
        });
    }
    long expected = 0;
    for (int i = 1; i <= kRounds; ++i) {
        mutex.lock();
        queue.push_back(i);
        condition.signal();
        mutex.unlock();
        expected += i;
    }
    mutex.lock();
    // Set under the mutex, so a consumer cannot test the flag, miss the change and then go to
    // sleep after the broadcast.
    done = true;
    // Several consumers may be waiting and all of them must see done; a signal could leave the
    // others asleep and the joins below stuck.
    condition.broadcast();
    mutex.unlock();
    for (std::thread& consumer : consumers) consumer.join();
    EXPECT_EQ(taken, kRounds);
    // The sum is 2000 * 2001 / 2 = 2001000. Together with the count it exposes a lost item or one
    // taken twice.
    EXPECT_EQ(consumed, expected);
}

// Writers keep two plain counters equal; readers must never see them apart
// or meet a writer inside. An upgrade that reports 0 must find the value it
// read still there.
TEST(CtqmtRace, ReaderWriterLockKeepsWritersAlone) {
    ctqmt_ReaderWriterLock lock;
    long first = 0;
    long second = 0;
    std::atomic<int> writersInside{0};
    std::atomic<int> readersInside{0};
    std::atomic<int> faults{0};
    std::atomic<long> writes{0};
    auto write = [&] {
        // The exchange returns 1 if another writer is still inside; a reader inside is just as
        // much a fault.
        if (writersInside.exchange(1) != 0 || readersInside != 0) ++faults;
        ++first;
        ++second;
        ++writes;
        // Reset before the caller unlocks, or the next holder could see this writer as still
        // inside.
        writersInside = 0;
    };
    auto read = [&] {
        // Announced before writersInside is checked, so that a writer overlapping this section can
        // notice the reader as well.
        ++readersInside;
        if (writersInside != 0 || first != second) ++faults;
        const long seen = first;
        --readersInside;
        return seen;
    };
    runThreads(kRaceThreads + 2, [&](int thread) {
        for (int i = 0; i < kRounds; ++i) {
            // The thread number shifts the cycle, so threads tend to mix different operations: in
            // round 2, thread 1 gets 3 and only reads, while thread 3 gets 0 and writes.
            switch ((i + thread) % 5) {
                case 0:
                    lock.lockWrite();
                    write();
                    break;
                case 1: {
                    lock.lockReadReserveWrite();
                    const long seen = read();
                    if (lock.upgradeToWriteLock() != 0) ++faults;  // a reserver is never overtaken
                    if (first != seen) ++faults;
                    write();
                    break;
                }
                case 2: {
                    lock.lockRead();
                    const long seen = read();
                    // A nonzero result means that a writer may have come between, so a changed
                    // value is no fault then. The write lock is held in either case, which is why
                    // write follows unconditionally.
                    if (lock.upgradeToWriteLock() == 0 && first != seen) ++faults;
                    write();
                    break;
                }
                default:
                    lock.lockRead();
                    read();
                    break;
            }
            // One unlock ends each case, whether the hold is a read lock, a write lock or an
            // upgraded one.
            lock.unlock();
        }
    });
    EXPECT_EQ(faults, 0);
    EXPECT_EQ(first, writes);
    EXPECT_EQ(second, writes);
    // The generation bits may differ after use, so they are masked out; the rest must be back to
    // an idle lock with no count or pending flag left over.
    EXPECT_EQ(lock.state() & ~ctqmt_ReaderWriterLock::kGenerationMask,
              ctqmt_ReaderWriterLock::kReadOk);
}

void noop(int, int) {}

TEST(CtqmtRace, FunctorHandlesCopiedOnSeveralThreadsKeepTheirCount) {
    CountingAllocator allocator;
    using Func = ctqfi_Vfunc1F2<void (*)(int, int), int, int>;
    {
        const ctqf_Vfunc1<int> shared(fndfr_Counted::create<Func>(&allocator, &noop, 0));
        runThreads(kRaceThreads, [&](int) {
            for (int i = 0; i < kRounds; ++i) {
                // Each copy adds a reference and drops it at the end of the round, 8000 times over
                // all threads. A lost update would leave the count wrong or free the functor
                // early.
                ctqf_Vfunc1<int> copy(shared);
                copy(i);
            }
        });
        EXPECT_EQ(shared.rep()->numReferences(), 1);
        EXPECT_EQ(allocator.deallocations, 0);
    }
    // The functor is freed when shared, its last handle, leaves the block above.
    EXPECT_EQ(allocator.deallocations, 1);
    EXPECT_TRUE(allocator.live.empty());
}

}  // namespace
}  // namespace OstraneLP
