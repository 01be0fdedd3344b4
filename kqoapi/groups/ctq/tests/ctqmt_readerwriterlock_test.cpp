/*
 * Checks in which order a reader-writer lock admits readers, writers and upgrading readers, and
 * what its state word shows meanwhile. Named actors each take their steps in turn on the lock: run
 * returns once its step is finished, while post lets the test go on as the step blocks. The tests
 * then poll the state word until the blocked call has queued, release a hold, and compare the
 * recorded events with the expected order.
 */
#include "kqoapi/groups/ctq/ctqmt_readerwriterlock.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "kqoapi/groups/ctq/tests/actor.h"

namespace OstraneLP {
namespace {

using Lock = ctqmt_ReaderWriterLock;

// Reads one count out of the packed state word, unit being the value of a single entry: a masked
// part of 3 * unit gives 3.
int field(std::uint64_t word, std::uint64_t unit, std::uint64_t mask) {
    return static_cast<int>((word & mask) / unit);
}

// Each scenario drives the lock from actor threads and waits on the state
// word to know that a blocked call has really queued, so the order of events
// is fixed by the lock alone.
class RwLockScenario : public ::testing::Test {
protected:
    // There is no time limit, so a state that is never reached hangs the test instead of failing
    // it.
    template <class PRED>
    void waitForState(PRED pred) {
        while (!pred(lock.state())) std::this_thread::yield();
    }
    int writers() const { return field(lock.state(), Lock::kWriter, Lock::kWriterMask); }
    int readers() const { return field(lock.state(), Lock::kReader, Lock::kReaderMask); }
    // The writer count covers the holder, queued writers and reservations alike, so a test must
    // wait for the total and not just for the newcomers.
    void waitForWriters(int n) {
        waitForState(
            [n](std::uint64_t w) { return field(w, Lock::kWriter, Lock::kWriterMask) == n; });
    }
    void waitForWaitingReaders(int n) {
        waitForState(
            [n](std::uint64_t w) { return field(w, Lock::kWaiting, Lock::kWaitingMask) == n; });
    }
    // Called from the actors' threads while the test thread reads the list, hence the mutex here
    // and the copy returned by events.
    void record(const std::string& event) {
        std::lock_guard<std::mutex> guard(d_eventsMutex);
        d_events.push_back(event);
    }
    std::vector<std::string> events() {
        std::lock_guard<std::mutex> guard(d_eventsMutex);
        return d_events;
    }
    // The generation is left out because it may change with use; only the counts and flags must
    // return to their initial state.
    bool isIdle() const { return (lock.state() & ~Lock::kGenerationMask) == Lock::kReadOk; }

    Lock lock;

private:
    std::mutex d_eventsMutex;
    std::vector<std::string> d_events;
};

TEST_F(RwLockScenario, StartsWithOnlyReadOk) {
    EXPECT_EQ(lock.state(), Lock::kReadOk);
}

TEST_F(RwLockScenario, ReaderArrivingAfterAQueuedWriterWaitsForIt) {
    Actor reader1, reader2, writer, reader3;
    reader1.run([&] { lock.lockRead(); });
    reader2.run([&] { lock.lockRead(); });
    writer.post([&] {
        lock.lockWrite();
        record("writer");
    });
    // The third reader may start only once the writer is visibly queued; otherwise it could join
    // the first two readers and the order would be left to chance.
    waitForWriters(1);
    reader3.post([&] {
        lock.lockRead();
        record("reader3");
    });
    waitForWaitingReaders(1);

    reader1.run([&] { lock.unlock(); });
    // One of two readers is still inside, so the writer must not have entered yet.
    EXPECT_TRUE(events().empty());
    reader2.run([&] { lock.unlock(); });
    // An empty step finishes only after the posted one before it, so from here on the writer holds
    // the lock.
    writer.run([] {});
    EXPECT_EQ(events(), std::vector<std::string>{"writer"});
    EXPECT_EQ(field(lock.state(), Lock::kWaiting, Lock::kWaitingMask), 1);

    writer.run([&] { lock.unlock(); });
    reader3.run([] {});
    EXPECT_EQ(events(), (std::vector<std::string>{"writer", "reader3"}));
    reader3.run([&] { lock.unlock(); });
    EXPECT_TRUE(isIdle());
}

TEST_F(RwLockScenario, ReservingReaderUpgradesBeforeALaterWriterAfterEarlierReaders) {
    Actor reader1, reader2, reserver, writer;
    reader1.run([&] { lock.lockRead(); });
    reader2.run([&] { lock.lockRead(); });
    reserver.run([&] { lock.lockReadReserveWrite(); });
    // A value the upgrade does not return, so a step that never ran cannot pass for a success.
    int result = -9;
    reserver.post([&] {
        result = lock.upgradeToWriteLock();
        record("upgraded");
    });
    waitForState([](std::uint64_t w) { return (w & Lock::kUpgradePending) != 0; });
    writer.post([&] {
        lock.lockWrite();
        record("writer");
    });
    // The reserver counts as one writer and the queued writer as the second.
    waitForWriters(2);

    reader1.run([&] {
        record("reader1 out");
        lock.unlock();
    });
    reader2.run([&] {
        record("reader2 out");
        lock.unlock();
    });
    // Both readers have left, so the upgrade can finish, ahead of the writer that queued after the
    // reservation.
    reserver.run([] {});
    EXPECT_EQ(result, 0);
    EXPECT_EQ(events(), (std::vector<std::string>{"reader1 out", "reader2 out", "upgraded"}));

    reserver.run([&] { lock.unlock(); });
    writer.run([&] { lock.unlock(); });
    EXPECT_EQ(events().back(), "writer");
    EXPECT_TRUE(isIdle());
}

// Two readers that each waited for the other to leave would deadlock. The second upgrader
// therefore gives up its read hold, waits as a writer, and learns from the result 1 that what it
// read may be stale.
TEST_F(RwLockScenario, SecondUpgraderHandsOverToTheFirstAndReportsTheWriterBetween) {
    Actor first, second;
    first.run([&] { lock.lockRead(); });
    second.run([&] { lock.lockRead(); });
    int firstResult = -9;
    int secondResult = -9;
    first.post([&] {
        firstResult = lock.upgradeToWriteLock();
        record("first");
    });
    waitForState([](std::uint64_t w) { return (w & Lock::kUpgradePending) != 0; });
    second.post([&] {
        secondResult = lock.upgradeToWriteLock();
        record("second");
    });
    // Completes although the second actor has never called unlock, which shows that its read hold
    // was given up inside the upgrade.
    first.run([] {});
    EXPECT_EQ(firstResult, 0);
    EXPECT_EQ(events(), std::vector<std::string>{"first"});

    first.run([&] { lock.unlock(); });
    second.run([] {});
    EXPECT_EQ(secondResult, 1);
    EXPECT_EQ(events(), (std::vector<std::string>{"first", "second"}));
    second.run([&] { lock.unlock(); });
    EXPECT_TRUE(isIdle());
}

TEST_F(RwLockScenario, ReaderUpgradingDuringAReservationWaitsForTheReserver) {
    Actor reserver, reader;
    reserver.run([&] { lock.lockReadReserveWrite(); });
    reader.run([&] { lock.lockRead(); });
    int readerResult = -9;
    reader.post([&] {
        readerResult = lock.upgradeToWriteLock();
        record("reader");
    });
    // One for the reservation and one for the reader, which now waits as a writer and no longer
    // blocks the reserver's upgrade.
    waitForWriters(2);
    int reserverResult = -9;
    reserver.run([&] {
        reserverResult = lock.upgradeToWriteLock();
        record("reserver");
    });
    EXPECT_EQ(reserverResult, 0);
    reserver.run([&] { lock.unlock(); });
    reader.run([] {});
    // The reserver held the write lock in between, so the reader must be told to read again.
    EXPECT_EQ(readerResult, 1);
    EXPECT_EQ(events(), (std::vector<std::string>{"reserver", "reader"}));
    reader.run([&] { lock.unlock(); });
    EXPECT_TRUE(isIdle());
}

TEST_F(RwLockScenario, ReservationBehindAWriterIsGrantedWithTheQueuedReaders) {
    Actor writer, reserver, reader;
    writer.run([&] { lock.lockWrite(); });
    reserver.post([&] {
        lock.lockReadReserveWrite();
        record("reserver");
    });
    waitForWriters(2);
    reader.post([&] {
        lock.lockRead();
        record("reader");
    });
    waitForWaitingReaders(1);

    writer.run([&] { lock.unlock(); });
    reserver.run([] {});
    reader.run([] {});
    // Both are let in by the same release and may record in either order, so only the number of
    // events is checked.
    EXPECT_EQ(events().size(), 2u);
    EXPECT_EQ(readers(), 2);
    // The reservation outlives the grant: its holder reads alongside others but keeps its claim to
    // be the next writer.
    EXPECT_NE(lock.state() & Lock::kReservationPending, 0u);

    int result = -9;
    reserver.post([&] { result = lock.upgradeToWriteLock(); });
    waitForState([](std::uint64_t w) { return (w & Lock::kUpgradePending) != 0; });
    // The upgrade waits for this last other reader to leave.
    reader.run([&] { lock.unlock(); });
    reserver.run([] {});
    EXPECT_EQ(result, 0);
    reserver.run([&] { lock.unlock(); });
    EXPECT_TRUE(isIdle());
}

TEST_F(RwLockScenario, UpgradeWithoutAReadLockFails) {
    struct Case {
        const char* name;
        void (*setUp)(Lock*);
    };
    const Case cases[] = {
        {"fresh lock", [](Lock*) {}},
        {"read lock released",
         [](Lock* l) {
             l->lockRead();
             l->unlock();
         }},
        {"write lock released",
         [](Lock* l) {
             l->lockWrite();
             l->unlock();
         }},
    };
    // A finished hold must not pass for a current one. The whole word is compared, generation
    // included, so a refused upgrade may not leave any trace.
    for (const Case& c : cases) {
        Lock fresh;
        c.setUp(&fresh);
        const std::uint64_t before = fresh.state();
        EXPECT_EQ(fresh.upgradeToWriteLock(), -1) << c.name;
        EXPECT_EQ(fresh.state(), before) << c.name;
    }
}

TEST_F(RwLockScenario, UnlockWithoutAnyHoldChangesNothing) {
    lock.unlock();
    EXPECT_EQ(lock.state(), Lock::kReadOk);
}

// The 16-bit counts would carry into their neighbours; an arrival beyond the
// bound waits for room instead.
TEST_F(RwLockScenario, ReaderBeyondTheCountBoundWaitsForRoom) {
    for (int i = 0; i < Lock::kMaxCount; ++i) lock.lockRead();
    Actor late;
    late.post([&] {
        lock.lockRead();
        record("late");
    });
    // Only gives the late reader a chance to arrive; the next two checks hold whether it has or
    // not, since a reader refused for lack of room leaves no mark in the word.
    std::this_thread::yield();
    EXPECT_EQ(readers(), Lock::kMaxCount);
    EXPECT_EQ(lock.state() & ~Lock::kReaderMask, Lock::kReadOk);
    // Makes room for one, which the late reader takes, so the count is back at the bound.
    lock.unlock();
    late.run([] {});
    EXPECT_EQ(events(), std::vector<std::string>{"late"});
    EXPECT_EQ(readers(), Lock::kMaxCount);
    // The test thread also releases the late actor's hold: kMaxCount + 1 read locks are matched by
    // as many unlocks, whichever thread calls them.
    for (int i = 0; i < Lock::kMaxCount; ++i) lock.unlock();
    EXPECT_TRUE(isIdle());
}

}  // namespace
}  // namespace OstraneLP
