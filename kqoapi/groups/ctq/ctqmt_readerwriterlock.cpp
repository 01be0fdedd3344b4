/*
 * Counts each arrival in the state word first and lets it sleep only if the replaced word shows
 * that it must. A release decides in the same swap who comes next and wakes them afterwards.
 * Waiting readers watch the generation, while writers and the upgrader take a one-shot signal from
 * d_signal. The owner id, recorded once a write lock or reservation is granted, tells unlock() and
 * upgradeToWriteLock() which kind of hold the caller has.
 */
#include "kqoapi/groups/ctq/ctqmt_readerwriterlock.h"

#include <thread>

#include "kqoapi/groups/ctq/ctqmt_threadutil.h"

namespace OstraneLP {

namespace {

using Word = std::uint64_t;
using Lock = ctqmt_ReaderWriterLock;

int count(Word word, Word unit, Word mask) {
    return static_cast<int>((word & mask) / unit);
}
int readers(Word word) {
    return count(word, Lock::kReader, Lock::kReaderMask);
}
int waiting(Word word) {
    return count(word, Lock::kWaiting, Lock::kWaitingMask);
}
bool hasWriter(Word word) {
    return (word & Lock::kWriterMask) != 0;
}
bool roomFor(Word word, Word unit, Word mask) {
    return count(word, unit, mask) < Lock::kMaxCount;
}

// Applies next to the state word until a compare-and-swap succeeds and
// returns the word it replaced. next returns false while a count it would
// raise is full; the caller then yields and tries again.
template <class NEXT>
Word change(ctqs_AtomicUtil::Int64* state, NEXT next) {
    for (;;) {
        const Word old = static_cast<Word>(ctqs_AtomicUtil::getInt64(*state));
        Word updated = old;
        if (!next(old, &updated)) {
            std::this_thread::yield();
            continue;
        }
        const auto expected = static_cast<std::int64_t>(old);
        if (ctqs_AtomicUtil::testAndSwapInt64(state, expected,
                                              static_cast<std::int64_t>(updated)) == expected) {
            return old;
        }
    }
}

// Every waiting reader becomes active, plus extra; a new read generation
// lets the waiting readers go.
Word admitWaiting(Word word, int extra) {
    // Example: 3 waiting and an extra of 1 become 0 waiting and 4 active. It is applied when no
    // reader is active, so at most 0x7FFF + 1 = 0x8000 reaches the 16-bit field and nothing
    // carries into the next one.
    const Word n = static_cast<Word>(waiting(word));
    Word next = word - n * Lock::kWaiting + (n + static_cast<Word>(extra)) * Lock::kReader;
    next |= Lock::kReadOk;
    return next;
}

}  // namespace

std::uint64_t ctqmt_ReaderWriterLock::state() const {
    return static_cast<Word>(ctqs_AtomicUtil::getInt64(d_state));
}

void ctqmt_ReaderWriterLock::lockRead() {
    const Word old = change(&d_state, [](Word word, Word* next) {
        if ((word & kReadOk) != 0) {
            *next = word + kReader;
            return roomFor(word, kReader, kReaderMask);
        }
        *next = word + kWaiting;
        return roomFor(word, kWaiting, kWaitingMask);
    });
    if ((old & kReadOk) != 0) return;
    // The generation comes from the same word that counted this reader as waiting, so a release
    // before the wait begins is still noticed.
    waitForGeneration(old & kGenerationMask);
}

void ctqmt_ReaderWriterLock::lockWrite() {
    const Word old = change(&d_state, [](Word word, Word* next) {
        *next = (word + kWriter) & ~kReadOk;
        return roomFor(word, kWriter, kWriterMask);
    });
    if ((old & (kReaderMask | kWriterMask)) != 0) waitForSignal(WRITER);
    recordOwner();
}

void ctqmt_ReaderWriterLock::lockReadReserveWrite() {
    const Word old = change(&d_state, [](Word word, Word* next) {
        if (hasWriter(word)) {
            *next = word + kWriter;
            return roomFor(word, kWriter, kWriterMask);
        }
        *next = (word + kReader + kWriter) | kReservationPending;
        // No writer is counted on this path, so only the reader count can be full.
        return roomFor(word, kReader, kReaderMask);
    });
    if (hasWriter(old)) {
        waitForSignal(WRITER);
        // The signal made the caller the active writer. Its writer count stays on as the
        // reservation while it and the waiting readers become active in one swap.
        const Word before = change(&d_state, [](Word word, Word* next) {
            *next = (admitWaiting(word, 1) | kReservationPending) + kGeneration;
            return true;
        });
        if (waiting(before) > 0) releaseReaders();
    }
    recordOwner();
}

int ctqmt_ReaderWriterLock::upgradeToWriteLock() {
    enum Path { NOT_READER, UPGRADE_NOW, UPGRADE_WAIT, AS_WRITER, HAND_OVER };
    const bool reserver = isOwner();
    Path path = NOT_READER;
    change(&d_state, [&](Word word, Word* next) {
        // A failed swap runs this again on a changed word, so the choice starts afresh.
        path = NOT_READER;
        if (readers(word) == 0) return true;
        if ((word & kReservationPending) != 0 && reserver) {
            // The reservation's writer count becomes the upgrader's.
            Word n = (word - kReader) & ~(kReadOk | kReservationPending);
            path = readers(n) > 0 ? UPGRADE_WAIT : UPGRADE_NOW;
            if (path == UPGRADE_WAIT) n |= kUpgradePending;
            *next = n;
            return true;
        }
        if ((word & kReservationPending) != 0) {
            path = AS_WRITER;
            *next = word - kReader + kWriter;
            return roomFor(word, kWriter, kWriterMask);
        }
        // Example: of 3 readers, the first to upgrade leaves 2 and becomes the pending upgrader,
        // the second leaves 1 and queues as a writer, and the third leaves 0 and hands over to the
        // first.
        Word n = (word - kReader + kWriter) & ~kReadOk;
        if ((word & kUpgradePending) != 0) {
            path = AS_WRITER;
            if (readers(n) == 0) {
                // The last reader leaves: the pending upgrader goes first.
                path = HAND_OVER;
                n &= ~kUpgradePending;
            }
        } else {
            path = readers(n) > 0 ? UPGRADE_WAIT : UPGRADE_NOW;
            if (path == UPGRADE_WAIT) n |= kUpgradePending;
        }
        *next = n;
        return roomFor(word, kWriter, kWriterMask);
    });
    int result = 0;
    switch (path) {
        case NOT_READER:
            return -1;
        case UPGRADE_NOW:
            break;
        case UPGRADE_WAIT:
            waitForSignal(UPGRADER);
            break;
        case HAND_OVER:
            // The caller was the last reader, so it must wake the pending upgrader before it
            // sleeps itself.
            wake(UPGRADER);
            [[fallthrough]];
        case AS_WRITER:
            waitForSignal(WRITER);
            result = 1;
            break;
    }
    recordOwner();
    return result;
}

void ctqmt_ReaderWriterLock::unlock() {
    const bool writer = isOwner();
    // Cleared before the swap, because afterwards the next holder may already have recorded
    // itself.
    if (writer) d_ownerValid = false;
    Signal toWake = NONE;
    bool released = false;
    change(&d_state, [&](Word word, Word* next) {
        toWake = NONE;
        released = false;
        if (readers(word) > 0) {
            Word n = word - kReader;
            if (writer && (word & kReservationPending) != 0)
                n = (n - kWriter) & ~kReservationPending;
            if (readers(n) == 0 && hasWriter(n)) {
                toWake = (word & kUpgradePending) != 0 ? UPGRADER : WRITER;
                // Writers can be queued behind a reservation with kReadOk still set; clearing it
                // keeps new readers out of the writer's turn.
                n &= ~(kReadOk | kUpgradePending);
            }
            *next = n;
            return true;
        }
        if (!writer) return true;
        Word n = word - kWriter;
        if (hasWriter(n)) {
            toWake = WRITER;
        } else {
            // Example: 1 writer with 3 readers waiting becomes 0 writers, 3 active readers and the
            // next generation.
            released = waiting(n) > 0;
            n = admitWaiting(n, 0);
            if (released) n += kGeneration;
        }
        *next = n;
        return true;
    });
    if (toWake != NONE) wake(toWake);
    if (released) releaseReaders();
}

// Tests the generation and not kReadOk, which a new writer may clear again before this reader
// wakes.
void ctqmt_ReaderWriterLock::waitForGeneration(std::uint64_t generation) {
    d_mutex.lock();
    while ((state() & kGenerationMask) == generation) d_readers.wait(&d_mutex);
    d_mutex.unlock();
}

void ctqmt_ReaderWriterLock::waitForSignal(Signal signal) {
    ctqmt_Condition& condition = signal == WRITER ? d_writers : d_upgrader;
    d_mutex.lock();
    while (d_signal != signal) condition.wait(&d_mutex);
    // Emptying the slot lets one waiter through per signal. A signal sent before the wait starts
    // stays in the slot and is not lost.
    d_signal = NONE;
    d_mutex.unlock();
}

void ctqmt_ReaderWriterLock::wake(Signal signal) {
    d_mutex.lock();
    d_signal = signal;
    (signal == WRITER ? d_writers : d_upgrader).signal();
    d_mutex.unlock();
}

void ctqmt_ReaderWriterLock::releaseReaders() {
    // The mutex keeps the broadcast from falling between a reader's check of the generation and
    // its sleep.
    d_mutex.lock();
    d_readers.broadcast();
    d_mutex.unlock();
}

void ctqmt_ReaderWriterLock::recordOwner() {
    // The id goes in before the flag; the other way round, a former owner could still match its
    // own old id.
    d_owner = ctqmt_ThreadUtil::selfId();
    d_ownerValid = true;
}

bool ctqmt_ReaderWriterLock::isOwner() const {
    return d_ownerValid && d_owner == ctqmt_ThreadUtil::selfId();
}

}  // namespace OstraneLP
