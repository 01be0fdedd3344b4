/*
 * Checks the conversions between calendar fields and 32-bit time values, through the C interface
 * as well as the C++ functions. A table pins month rolling, unchecked day and time fields and
 * overflow; a day-by-day walk compares both directions with gmtime_r; the rest covers null
 * outputs, negative input, packed dates and the current time.
 */
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <ctime>

#include "platform/base/wall_clock.h"
#include "zeb/time/time_value.h"
#include "zeb/zeb.h"

namespace zeb {
namespace {

struct MakeCase {
    int year, month, day, hour, minute, second;
    int32_t expected;
};

// Hours, minutes and seconds carry upward instead of failing: 25:61:61 on 1970-01-01 is 25 * 3600
// + 61 * 60 + 61 = 93721. Each -1 here means failure; no row uses the last second of 1969, whose
// real value is -1 too.
TEST(TimeValue, MakeTimeTable) {
    const MakeCase cases[] = {
        {1970, 1, 1, 0, 0, 0, 0},
        {2000, 3, 1, 0, 0, 0, 951868800},
        {1968, 12, 31, 0, 0, 0, -1},
        {2040, 1, 1, 0, 0, 0, -1},
        {2039, 13, 1, 0, 0, 0, -1},
        {1969, 12, 31, 0, 0, 0, -86400},
        // Months roll into the year, days into the month; neither is range-checked.
        {1970, 13, 1, 0, 0, 0, 31536000},
        {1971, 0, 1, 0, 0, 0, 28857600},
        {1970, -11, 1, 0, 0, 0, -31536000},
        {2000, 3, 0, 0, 0, 0, 951868800 - 86400},
        {1970, 1, 1, 25, 61, 61, 93721},
        {1970, 1, 1, -1, 0, 0, -3600},
        // The last second a 32-bit value holds, and the first past it.
        {2038, 1, 19, 3, 14, 7, INT_MAX},
        {2038, 1, 19, 3, 14, 8, -1},
        {2039, 1, 1, 0, 0, 0, -1},
        // Overflow below, in the day count and in the month roll.
        {1969, 1, 1, -600000, 0, 0, -1},
        {2000, 1, INT_MAX, 0, 0, 0, -1},
        {2000, 1, INT_MIN, 0, 0, 0, -1},
        {2000, INT_MIN, 1, 0, 0, 0, -1},
        {2000, INT_MAX, 1, 0, 0, 0, -1},
        {1970, 1, 1, 0, 0, INT_MAX, INT_MAX},
        {1970, 1, 1, 0, 1, INT_MAX, -1},
    };
    for (const MakeCase& c : cases) {
        EXPECT_EQ(MakeTime(c.year, c.month, c.day, c.hour, c.minute, c.second), c.expected)
            << c.year << "-" << c.month << "-" << c.day << " " << c.hour << ":" << c.minute << ":"
            << c.second;
    }
}

// Every year divisible by 4 is a leap year, which the Gregorian calendar agrees with from
// 1901 to 2099: the whole range is checked against the C library, day by day.
TEST(TimeValue, EveryDayAgreesWithTheCalendar) {
    // Day -365 is 1969-01-01, the earliest date accepted without rolling. The bound needs a day's
    // last second to fit in 32 bits, so the walk ends with 2038-01-18 and the partial day after it
    // is left to the table.
    for (int64_t day = -365; day * 86400 + 86399 <= INT_MAX; ++day) {
        // A different second of each day.
        const int64_t secondOfDay = (day * 7919 % 86400 + 86400) % 86400;
        // 7919 shares no factor with 86400 and the walk is shorter than 86400 days, so no second
        // of day repeats. Adding 86400 keeps it from going negative: day -1 gives 78481.
        const auto time = static_cast<int32_t>(day * 86400 + secondOfDay);
        std::tm tm{};
        const std::time_t t = time;
        ASSERT_NE(gmtime_r(&t, &tm), nullptr);
        ASSERT_EQ(MakeTimeValue(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                                tm.tm_min, tm.tm_sec),
                  time);
        // Times before 1970 can be made but not split, so only the forward direction is checked
        // for them.
        if (time < 0) continue;
        const auto parts = SplitTimeValue(time);
        ASSERT_TRUE(parts);
        ASSERT_EQ(parts->year, tm.tm_year + 1900) << time;
        ASSERT_EQ(parts->month, tm.tm_mon + 1) << time;
        ASSERT_EQ(parts->day, tm.tm_mday) << time;
        ASSERT_EQ(parts->hour, tm.tm_hour) << time;
        ASSERT_EQ(parts->minute, tm.tm_min) << time;
        ASSERT_EQ(parts->second, tm.tm_sec) << time;
    }
}

TEST(TimeValue, GetTimeSplitsAndLeavesOutputsAloneForNegativeTimes) {
    int32_t y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    GetTime(951868800 + 3723, &y, &mo, &d, &h, &mi, &s);
    EXPECT_EQ((std::array{y, mo, d, h, mi, s}), (std::array{2000, 3, 1, 1, 2, 3}));
    GetTime(INT_MAX, &y, &mo, &d, &h, &mi, &s);
    EXPECT_EQ((std::array{y, mo, d, h, mi, s}), (std::array{2038, 1, 19, 3, 14, 7}));

    // 77 is not a valid value of any of the six fields, so a write by either call would show.
    y = mo = d = h = mi = s = 77;
    GetTime(-1, &y, &mo, &d, &h, &mi, &s);
    GetTime(INT_MIN, &y, &mo, &d, &h, &mi, &s);
    EXPECT_EQ((std::array{y, mo, d, h, mi, s}), (std::array{77, 77, 77, 77, 77, 77}));
    // Null outputs are skipped.
    GetTime(0, nullptr, &mo, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(mo, 1);
}

TEST(TimeValue, DatesLocalTimesAndNow) {
    EXPECT_EQ(TimeValueOfDate(20000301), 951868800);
    EXPECT_EQ(TimeValueOfDate(19700101), 0);
    // Month 13 with day 0 is the day before 2001-01-01, so 2000-12-31.
    EXPECT_EQ(TimeValueOfDate(20001300), MakeTimeValue(2000, 13, 0, 0, 0, 0));
    EXPECT_EQ(TimeValueOfDate(0), -1);
    EXPECT_EQ(TimeValueOfDate(-20000301), -1);

    platform::LocalTime local;
    local.year = 2000;
    local.month = 3;
    local.day = 1;
    local.hour = 9;
    local.minute = 30;
    local.second = 5;
    EXPECT_EQ(TimeValueOfLocal(local), 951868800 + 9 * 3600 + 30 * 60 + 5);

    platform::SystemTime now;
    now.year = 2000;
    now.month = 3;
    now.day = 1;
    now.hour = 16;
    platform::SetLocalNowForTesting(now);
    EXPECT_EQ(TimeValueNow(), 951868800 + 16 * 3600);
    // The pinned time outlives this test unless cleared, and later readers of the clock would get
    // it.
    platform::SetLocalNowForTesting(std::nullopt);
}

}  // namespace
}  // namespace zeb
