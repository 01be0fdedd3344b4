/*
 * Pins down what the atomic helpers return and store: swaps and compare-and-swaps give the value
 * they found, additions the new sum. Each step starts from the value left by the one before, so
 * their order matters.
 */
#include "kqoapi/groups/ctq/ctqs_atomicutil.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace OstraneLP {
namespace {

TEST(CtqsAtomicUtil, IntOperationsReturnThePreviousOrNewValue) {
    ctqs_AtomicUtil::Int word{5};
    EXPECT_EQ(5, ctqs_AtomicUtil::swapInt(&word, 9));
    EXPECT_EQ(9, ctqs_AtomicUtil::getInt(word));
    EXPECT_EQ(6, ctqs_AtomicUtil::addAndFetch(&word, -3));
    // The result is the value found; it equals the expected one only if the swap took place, and
    // here 6 is not 7.
    EXPECT_EQ(6, ctqs_AtomicUtil::testAndSwapInt(&word, 7, 1));  // no match: unchanged
    EXPECT_EQ(6, ctqs_AtomicUtil::getInt(word));
    EXPECT_EQ(6, ctqs_AtomicUtil::testAndSwapInt(&word, 6, 1));
    EXPECT_EQ(1, ctqs_AtomicUtil::getInt(word));
}

TEST(CtqsAtomicUtil, Int64OperationsUseAllSixtyFourBits) {
    const std::int64_t big = std::int64_t{1} << 40;
    ctqs_AtomicUtil::Int64 word{big};
    EXPECT_EQ(big, ctqs_AtomicUtil::swapInt64(&word, big + 1));
    // The sum 2^41 + 1 would lose its upper part if cut to 32 bits.
    EXPECT_EQ(2 * big + 1, ctqs_AtomicUtil::addInt64Nv(&word, big));
    EXPECT_EQ(2 * big + 1, ctqs_AtomicUtil::testAndSwapInt64(&word, big, 0));
    EXPECT_EQ(2 * big + 1, ctqs_AtomicUtil::testAndSwapInt64(&word, 2 * big + 1, -big));
    EXPECT_EQ(-big, ctqs_AtomicUtil::getInt64(word));
}

TEST(CtqsAtomicUtil, SpinLockTakesTheByteAndTryLockGivesUp) {
    ctqs_AtomicUtil::SpinLock lock{0};
    EXPECT_EQ(0, ctqs_AtomicUtil::spinTryLock(&lock, 0));
    EXPECT_EQ(0xFF, lock.load());
    // A held lock makes the attempt return nonzero instead of waiting.
    EXPECT_NE(0, ctqs_AtomicUtil::spinTryLock(&lock, 0));
    EXPECT_NE(0, ctqs_AtomicUtil::spinTryLock(&lock, 50));
    ctqs_AtomicUtil::spinUnlock(&lock);
    EXPECT_EQ(0, lock.load());
    // Relies on the unlock above, as spinLock would spin forever on a byte still held.
    ctqs_AtomicUtil::spinLock(&lock);
    EXPECT_EQ(0xFF, lock.load());
    ctqs_AtomicUtil::spinUnlock(&lock);
}

}  // namespace
}  // namespace OstraneLP
