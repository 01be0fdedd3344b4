#pragma once

#include <atomic>
#include <cstdint>

namespace OstraneLP {

// A one-shot hand-over signal between exactly two threads. The waiter spins
// first and builds a private semaphore on its stack only if it must sleep, so
// an uncontended hand-over costs no kernel object.
class ctqmt_QLockSlot {
public:
    // Set by a signal that arrived before anybody waited.
    static constexpr std::intptr_t DUMMY_SEMAPHORE_PTR = -1;

    ctqmt_QLockSlot() = default;
    ctqmt_QLockSlot(const ctqmt_QLockSlot&) = delete;
    ctqmt_QLockSlot& operator=(const ctqmt_QLockSlot&) = delete;

    void signal();
    // Returns once signalled: false if it never slept, true if it slept on a
    // private semaphore.
    bool wait(int spins);
    // True while a waiter sleeps here; a snapshot for diagnostics.
    bool hasSleeper() const {
        const std::intptr_t word = d_word.load();
        return word != 0 && word != DUMMY_SEMAPHORE_PTR;
    }
    // Only when neither side can touch the slot any more.
    void reset() { d_word.store(0); }

private:
    // 0, DUMMY_SEMAPHORE_PTR or the address of the sleeping waiter's semaphore.
    std::atomic<std::intptr_t> d_word{0};
};

}  // namespace OstraneLP
