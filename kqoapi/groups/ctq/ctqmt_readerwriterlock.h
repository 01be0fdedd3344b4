#pragma once

#include <atomic>
#include <cstdint>

#include "kqoapi/groups/ctq/ctqmt_condition.h"
#include "kqoapi/groups/ctq/ctqmt_mutex.h"
#include "kqoapi/groups/ctq/ctqs_atomicutil.h"

namespace OstraneLP {

// A reader-writer lock that prefers writers: once a writer is counted,
// arriving readers queue until the writers are done and are then released
// together. A reader may reserve the right to upgrade, so that no other
// writer gets in between its read and its write. The whole state is one
// 64-bit word changed by compare-and-swap; the mutex is taken only to wait or
// to wake.
class ctqmt_ReaderWriterLock {
public:
    // Each 16-bit count admits at most this many arrivals, leaving room for
    // the releases that turn every waiting reader (plus one) into an active
    // one; further arrivals yield until there is room.
    static constexpr int kMaxCount = 0x7FFF;

    // Layout of the state word.
    static constexpr std::uint64_t kWriter = 1;
    static constexpr std::uint64_t kWriterMask = 0xFFFFull;
    static constexpr std::uint64_t kReader = 1ull << 16;
    static constexpr std::uint64_t kReaderMask = 0xFFFFull << 16;
    static constexpr std::uint64_t kWaiting = 1ull << 32;
    static constexpr std::uint64_t kWaitingMask = 0xFFFFull << 32;
    static constexpr std::uint64_t kReadOk = 1ull << 48;
    static constexpr std::uint64_t kUpgradePending = 1ull << 49;
    static constexpr std::uint64_t kReservationPending = 1ull << 50;
    static constexpr std::uint64_t kGeneration = 1ull << 52;
    static constexpr std::uint64_t kGenerationMask = 0xFFFull << 52;

    ctqmt_ReaderWriterLock() = default;
    ctqmt_ReaderWriterLock(const ctqmt_ReaderWriterLock&) = delete;
    ctqmt_ReaderWriterLock& operator=(const ctqmt_ReaderWriterLock&) = delete;

    void lockRead();
    void lockWrite();
    // A read lock that the caller alone may later upgrade.
    void lockReadReserveWrite();
    // For a caller holding a read lock or the reservation: 0 when no other
    // writer can have held the lock in between, 1 when one may have, -1 when
    // the caller holds no read lock.
    int upgradeToWriteLock();
    // Releases whatever kind of hold the caller has.
    void unlock();

    // The state word, for diagnostics and tests.
    std::uint64_t state() const;

private:
    enum Signal { NONE = 0, WRITER = 1, UPGRADER = 2 };

    void waitForGeneration(std::uint64_t generation);
    void waitForSignal(Signal signal);
    void wake(Signal signal);
    void releaseReaders();
    void recordOwner();
    bool isOwner() const;

    ctqs_AtomicUtil::Int64 d_state{static_cast<std::int64_t>(kReadOk)};
    ctqmt_Mutex d_mutex;
    ctqmt_Condition d_readers;
    ctqmt_Condition d_writers;
    ctqmt_Condition d_upgrader;
    Signal d_signal = NONE;  // under d_mutex
    // Read by every unlocking thread, written by the holder of the write lock
    // or the reservation.
    std::atomic<int> d_owner{0};
    std::atomic<bool> d_ownerValid{false};
};

}  // namespace OstraneLP
