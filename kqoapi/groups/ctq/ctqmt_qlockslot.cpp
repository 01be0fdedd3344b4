/*
 * Passes one signal between two threads through an atomic word that both sides try to change from
 * zero. If signal wins, it leaves the dummy value and wait returns without sleeping. If wait wins,
 * it has published the address of its stack semaphore, and signal posts to that.
 */
#include "kqoapi/groups/ctq/ctqmt_qlockslot.h"

#include <condition_variable>
#include <mutex>

#include "kqoapi/groups/fnd/fnds_assert.h"

namespace OstraneLP {
namespace {

class PrivateSemaphore {
public:
    ~PrivateSemaphore() { FNDS_ASSERT(d_waiters == 0); }

    void post() {
        // Notifying while still holding the mutex: the waiter destroys this
        // object as soon as it gets the mutex back.
        std::lock_guard<std::mutex> lock(d_mutex);
        d_posted = true;
        if (d_waiters > 0) d_condition.notify_one();
    }

    void wait() {
        std::unique_lock<std::mutex> lock(d_mutex);
        ++d_waiters;
        // The predicate covers both a post that came first and a spurious wake-up.
        d_condition.wait(lock, [this] { return d_posted; });
        --d_waiters;
    }

private:
    std::mutex d_mutex;
    std::condition_variable d_condition;
    int d_waiters = 0;
    bool d_posted = false;
};

constexpr std::intptr_t kDummy = ctqmt_QLockSlot::DUMMY_SEMAPHORE_PTR;

}  // namespace

void ctqmt_QLockSlot::signal() {
    std::intptr_t sem = 0;
    if (d_word.compare_exchange_strong(sem, kDummy)) return;
    FNDS_ASSERT(sem != kDummy);
    if (sem == kDummy) return;
    // The failed exchange loaded the waiter's address into sem; the semaphore still exists because
    // its owner cannot return before this post.
    reinterpret_cast<PrivateSemaphore*>(sem)->post();
}

bool ctqmt_QLockSlot::wait(int spins) {
    for (int i = 0; i < spins; ++i) {
        const std::intptr_t sem = d_word.load();
        if (sem != 0) {
            FNDS_ASSERT(sem == kDummy);
            return false;
        }
    }
    PrivateSemaphore semaphore;
    std::intptr_t sem = 0;
    // Fails when the signal arrived after the last spin; sem then holds the dummy value and no
    // sleep is needed.
    if (d_word.compare_exchange_strong(sem, reinterpret_cast<std::intptr_t>(&semaphore))) {
        semaphore.wait();
        return true;
    }
    FNDS_ASSERT(sem == kDummy);
    return false;
}

}  // namespace OstraneLP
