/*
 * Checks when a mutex becomes free to another thread. Attempts are made from an actor, because the
 * owner of a recursive mutex could simply lock it again.
 */
#include "kqoapi/groups/ctq/ctqmt_recursivemutex.h"

#include <gtest/gtest.h>

#include "kqoapi/groups/ctq/ctqmt_mutex.h"
#include "kqoapi/groups/ctq/tests/actor.h"

namespace OstraneLP {
namespace {

TEST(CtqmtRecursiveMutex, OtherThreadsGetItOnlyAfterEveryLockIsUndone) {
    for (int depth : {1, 2, 3}) {
        ctqmt_RecursiveMutex mutex;
        Actor other;
        for (int i = 0; i < depth; ++i) mutex.lock();
        // At depth 3 the attempts after 0, 1 and 2 unlocks must fail; only the one after the third
        // unlock, below the loop, may succeed.
        for (int i = 0; i < depth; ++i) {
            int tried = -1;
            other.run([&] { tried = mutex.tryLock(); });
            EXPECT_NE(tried, 0) << "depth " << depth << " after " << i << " unlocks";
            mutex.unlock();
        }
        int tried = -1;
        other.run([&] { tried = mutex.tryLock(); });
        EXPECT_EQ(tried, 0) << "depth " << depth;
        // Unlocked on the actor's thread, since a mutex must be released by the thread that locked
        // it.
        other.run([&] { mutex.unlock(); });
    }
}

TEST(CtqmtMutex, TryLockFailsWhileAnotherThreadHoldsIt) {
    ctqmt_Mutex mutex;
    Actor other;
    mutex.lock();
    int tried = -1;
    other.run([&] { tried = mutex.tryLock(); });
    EXPECT_NE(tried, 0);
    mutex.unlock();
    other.run([&] { tried = mutex.tryLock(); });
    EXPECT_EQ(tried, 0);
    other.run([&] { mutex.unlock(); });
}

}  // namespace
}  // namespace OstraneLP
