/*
 * Checks the conversions between 32-bit seconds since 1970 and calendar fields. One test sweeps a
 * long range of days against the C library in both directions; the others pin limits, month
 * folding, leap years and date text to fixed values. ComposeTime and ParseDateMDY report failure
 * as -1, SplitTime as false.
 */
#include <gtest/gtest.h>

#include <array>
#include <ctime>
#include <string>

#include "plotmere/core/time/time_value.h"

namespace {

TEST(TimeValue, ComposeAndSplitAgreeWithTheCLibraryForEveryDay1970To2037) {
    const int32_t lastDay = ComposeTime(2037, 12, 31, 0, 0, 0) / 86400;
    // 68 years of 365 days plus 17 leap days make 24837 days up to 2038, so the last day of 2037
    // has index 24836.
    ASSERT_EQ(lastDay, 24836);
    int failures = 0;
    std::string first;
    // 7919 shares no factor with 86400, so no second of the day comes twice in this range. Day 1
    // gets 2:11:59, day 11 wraps to 0:11:49.
    for (int32_t d = 0; d <= lastDay; ++d) {
        // A different second of each day, so every field moves.
        const int32_t t = d * 86400 + (d * 7919) % 86400;
        const time_t ct = t;
        const std::tm* g = std::gmtime(&ct);
        int32_t y = 0, mo = 0, da = 0, h = 0, mi = 0, s = 0;
        const bool split = SplitTime(t, &y, &mo, &da, &h, &mi, &s);
        const int32_t composed = ComposeTime(g->tm_year + 1900, g->tm_mon + 1, g->tm_mday,
                                             g->tm_hour, g->tm_min, g->tm_sec);
        const bool ok = split && y == g->tm_year + 1900 && mo == g->tm_mon + 1 &&
                        da == g->tm_mday && h == g->tm_hour && mi == g->tm_min && s == g->tm_sec &&
                        composed == t;
        if (!ok && failures++ == 0) first = std::to_string(t);
    }
    EXPECT_EQ(failures, 0) << "first failing time value " << first;
}

TEST(TimeValue, EdgeValues) {
    EXPECT_EQ(ComposeTime(1970, 1, 1, 0, 0, 0), 0);
    EXPECT_EQ(ComposeTime(2040, 1, 1, 0, 0, 0), -1);
    EXPECT_EQ(ComposeTime(1968, 12, 31, 0, 0, 0), -1);
    // Times before 1970 are valid and negative, back to the start of 1969; a year earlier is
    // refused.
    EXPECT_EQ(ComposeTime(1969, 1, 1, 0, 0, 0), -365 * 86400);
    EXPECT_EQ(ComposeTime(1970, 13, 1, 0, 0, 0), ComposeTime(1971, 1, 1, 0, 0, 0));
    EXPECT_EQ(ComposeTime(1971, 0, 1, 0, 0, 0), ComposeTime(1970, 12, 1, 0, 0, 0));
    // Month 0 is December of the year before, so -12 is December 1969 and -13 November 1969.
    EXPECT_EQ(ComposeTime(1971, -13, 1, 0, 0, 0), ComposeTime(1969, 11, 1, 0, 0, 0));
    EXPECT_EQ(ComposeTime(2039, 13, 1, 0, 0, 0), -1);  // folds into 2040
    EXPECT_EQ(ComposeTime(2038, 1, 19, 3, 14, 7), 2147483647);
    EXPECT_EQ(ComposeTime(2038, 1, 19, 3, 14, 8), -1);  // one second past 32 bits
    EXPECT_EQ(ComposeTime(2039, 1, 1, 0, 0, 0), -1);

    int32_t y = 7, mo = 7, d = 7, h = 7, mi = 7, s = 7;
    ASSERT_TRUE(SplitTime(951782400, &y, &mo, &d, &h, &mi, &s));
    EXPECT_EQ((std::array{y, mo, d, h, mi, s}), (std::array{2000, 2, 29, 0, 0, 0}));
    ASSERT_TRUE(SplitTime(2147483647, &y, &mo, &d, &h, &mi, &s));
    EXPECT_EQ((std::array{y, mo, d, h, mi, s}), (std::array{2038, 1, 19, 3, 14, 7}));
    // SplitTime refuses negative values, though ComposeTime can return them. The year checked next
    // is left from the call before.
    EXPECT_FALSE(SplitTime(-1, &y, &mo, &d, &h, &mi, &s));
    EXPECT_EQ(y, 2038);  // untouched

    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_TRUE(IsLeapYear(2024));
    EXPECT_FALSE(IsLeapYear(2023));
}

TEST(TimeValue, ParseDateMDY) {
    // Two-digit years up to 37 are read as 20xx and from 38 on as 19xx. 1938 and 1950 then fail
    // because they lie before 1969, the first year accepted. The last case has a month too large
    // for an integer, which must be refused and not wrapped.
    const struct {
        const char* text;
        int32_t expected;
    } cases[] = {
        {"3/4/05", 1109894400},
        {"12/31/99", ComposeTime(1999, 12, 31, 0, 0, 0)},
        {"1/1/50", -1},  // 1950
        {"1/1/37", ComposeTime(2037, 1, 1, 0, 0, 0)},
        {"1/1/38", -1},  // 1938
        {"7/4/2001", ComposeTime(2001, 7, 4, 0, 0, 0)},
        {"3/4", -1},
        {"", -1},
        {"99999999999999999999/1/2000", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseDateMDY(c.text), c.expected) << c.text;
}

}  // namespace
