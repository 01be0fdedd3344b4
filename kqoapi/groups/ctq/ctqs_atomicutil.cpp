#include "kqoapi/groups/ctq/ctqs_atomicutil.h"

namespace OstraneLP {
namespace {

constexpr unsigned char kTaken = 0xFF;

bool tryTake(ctqs_AtomicUtil::SpinLock* lock) {
    unsigned char expected = 0;
    return lock->compare_exchange_strong(expected, kTaken);
}

}  // namespace

void ctqs_AtomicUtil::spinLock(SpinLock* lock) {
    while (!tryTake(lock)) {
        // Polling with plain loads keeps the cache line shared until it frees.
        while (lock->load(std::memory_order_relaxed) != 0) {
        }
    }
}

int ctqs_AtomicUtil::spinTryLock(SpinLock* lock, int retries) {
    for (;;) {
        if (tryTake(lock)) return 0;
        // Every lost attempt costs a poll, so a lock that keeps changing hands
        // cannot hold the caller here forever.
        do {
            if (retries-- <= 0) return 1;
        } while (lock->load(std::memory_order_relaxed) != 0);
    }
}

}  // namespace OstraneLP
