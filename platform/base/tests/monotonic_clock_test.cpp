/*
 * Tests that the clock never runs backwards and can be pinned to a chosen value.
 */
#include <gtest/gtest.h>

#include "platform/base/monotonic_clock.h"

TEST(MonotonicClock, NeverGoesBackAndCanBePinnedPastThirtyTwoBits) {
    const uint64_t first = platform::MonotonicMilliseconds();
    EXPECT_GE(platform::MonotonicMilliseconds(), first);
    // 4,294,967,301, which would read as 5 if cut to 32 bits.
    const uint64_t beyond = (uint64_t{1} << 32) + 5;
    platform::SetMonotonicMillisecondsForTesting(beyond);
    EXPECT_EQ(platform::MonotonicMilliseconds(), beyond);
    // Lifts the pin, so the real clock runs again.
    platform::SetMonotonicMillisecondsForTesting(std::nullopt);
    EXPECT_GE(platform::MonotonicMilliseconds(), first);
}
