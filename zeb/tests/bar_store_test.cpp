#include <gtest/gtest.h>

#include <cstdint>

#include "zeb/bars/bar_store.h"

namespace zeb {
namespace {

Bar Numbered(std::int32_t i) {
    Bar bar;
    bar.time = i * 60;
    bar.values = {i + 0.1, i + 0.2, i + 0.3, i + 0.4, i + 0.5};
    return bar;
}

TEST(BarStore, BarsKeepTheirValuesAcrossBlocks) {
    BarStore bars;
    // Blocks of 64, 128, 256 ... bars: cross the first few boundaries.
    constexpr std::int32_t kBars = 64 + 128 + 256 + 3;
    for (std::int32_t i = 0; i < kBars; ++i) ASSERT_TRUE(bars.Append(Numbered(i)));
    ASSERT_EQ(bars.Count(), kBars);
    for (std::int32_t i : {0, 63, 64, 191, 192, 447, 448, kBars - 1}) {
        std::int32_t time = -1;
        ASSERT_TRUE(bars.Time(i, time));
        EXPECT_EQ(time, i * 60);
        EXPECT_EQ(bars.Value(i, ZEB_BS_VOLUME), i + 0.5);
    }
}

TEST(BarStore, ReadersSeeOnlyPublishedBars) {
    BarStore bars;
    std::int32_t time = 7;
    EXPECT_FALSE(bars.Time(0, time));
    EXPECT_EQ(time, 7);
    // Written but not yet published.
    ASSERT_TRUE(bars.Write(0, Numbered(0)));
    ASSERT_TRUE(bars.Write(1, Numbered(1)));
    EXPECT_EQ(bars.Count(), 0);
    EXPECT_EQ(bars.Value(0, ZEB_BS_OPEN), ZEB_NO_VALUE);
    // Past what was written: refused.
    EXPECT_FALSE(bars.Write(3, Numbered(3)));
    bars.Publish(3);
    EXPECT_EQ(bars.Count(), 0);
    bars.Publish(2);
    EXPECT_EQ(bars.Count(), 2);
    EXPECT_EQ(bars.Value(1, ZEB_BS_CLOSE), 1.4);
    EXPECT_EQ(bars.Value(2, ZEB_BS_CLOSE), ZEB_NO_VALUE);
    EXPECT_EQ(bars.Value(1, 5), ZEB_NO_VALUE);
    EXPECT_EQ(bars.Value(-1, 0), ZEB_NO_VALUE);
    // A bar read whole; outside the bars, one of no values.
    EXPECT_EQ(bars.Read(1).values[ZEB_BS_HIGH], 1.2);
    EXPECT_EQ(bars.Read(5).values[ZEB_BS_HIGH], ZEB_NO_VALUE);
}

}  // namespace
}  // namespace zeb
