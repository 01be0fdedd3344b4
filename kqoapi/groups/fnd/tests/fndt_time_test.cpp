/*
 * Tests a time of day that has a special value, 24:00, as its default. Setters must keep the other
 * fields, additions must wrap at midnight and return the days carried, and fields out of range
 * must fail an assertion. Additions and the minute, second and millisecond setters treat 24:00 as
 * 00:00.
 */
#include "kqoapi/groups/fnd/fndt_time.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace OstraneLP {
namespace {

std::string text(const fndt_Time& time) {
    std::ostringstream stream;
    stream << time;
    return stream.str();
}

TEST(FndtTime, DefaultIsTwentyFourHundred) {
    fndt_Time time;
    EXPECT_EQ(fndt_Time::MILLISECONDS_PER_DAY, time.millisecondsFromMidnight());
    EXPECT_EQ("24:00:00.000", text(time));
    int hour = -1, millisecond = -1;
    time.getTime(&hour, nullptr, nullptr, &millisecond);
    EXPECT_EQ(24, hour);
    EXPECT_EQ(0, millisecond);
}

TEST(FndtTime, SettersKeepTheOtherFields) {
    fndt_Time time(13, 45, 30, 250);
    EXPECT_EQ("13:45:30.250", text(time));
    time.setHour(7);
    EXPECT_EQ("07:45:30.250", text(time));
    // Hour 24 allows no other non-zero field, so setting it clears the minute, second and
    // millisecond.
    time.setHour(24);
    EXPECT_EQ("24:00:00.000", text(time));
    time.setMinute(5);
    EXPECT_EQ("00:05:00.000", text(time));
    time.setHour(24);
    time.setSecond(9);
    EXPECT_EQ("00:00:09.000", text(time));
    time.setHour(24);
    time.setMillisecond(1);
    EXPECT_EQ("00:00:00.001", text(time));
    time.setSecond(59);
    EXPECT_EQ("00:00:59.001", text(time));
}

TEST(FndtTime, AdditionsCarryWholeDays) {
    struct Case {
        fndt_Time start;
        // A pointer to member lets one table drive all four add methods.
        int (fndt_Time::*add)(int);
        int amount;
        const char* result;
        int days;
    };
    // Days are rounded down, not towards zero: 86401 seconds before 00:00 is 23:59:59 two days
    // earlier, hence -2.
    const Case cases[] = {
        {fndt_Time(), &fndt_Time::addMinutes, 1, "00:01:00.000", 0},
        {fndt_Time(23, 59), &fndt_Time::addMinutes, 2, "00:01:00.000", 1},
        {fndt_Time(0, 0), &fndt_Time::addHours, -1, "23:00:00.000", -1},
        {fndt_Time(12, 0), &fndt_Time::addHours, 49, "13:00:00.000", 2},
        {fndt_Time(12, 0), &fndt_Time::addHours, -49, "11:00:00.000", -2},
        {fndt_Time(0, 0), &fndt_Time::addSeconds, -86401, "23:59:59.000", -2},
        {fndt_Time(0, 0), &fndt_Time::addMilliseconds, 86400000, "00:00:00.000", 1},
        {fndt_Time(), &fndt_Time::addMilliseconds, -1, "23:59:59.999", -1},
    };
    for (const Case& c : cases) {
        fndt_Time time = c.start;
        EXPECT_EQ(c.days, (time.*c.add)(c.amount)) << c.result;
        EXPECT_EQ(c.result, text(time));
    }
    fndt_Time time(22, 0);
    // 22:00 plus 1:59:59 and 1001 ms is 24:00:00.001, so one day is carried.
    EXPECT_EQ(1, time.addTime(1, 59, 59, 1001));
    EXPECT_EQ("00:00:00.001", text(time));
    // 1 - 86400002 = -86400001 ms, which is -2 days plus 86399999 ms.
    EXPECT_EQ(-2, time.addInterval(fndt_DatetimeInterval(-86400001 - 1)));
    EXPECT_EQ("23:59:59.999", text(time));
}

TEST(FndtTime, SetTimeRejectsFieldsOutOfRange) {
#ifdef NDEBUG
    GTEST_SKIP() << "assertions are compiled out";
#endif
    fndt_Time time;
    // Hour 24 passes the upper bound but then fails the stricter check that applies once another
    // field is non-zero.
    EXPECT_DEATH(time.setTime(24, 0, 0, 1), "hour < HOURS_PER_DAY");
    EXPECT_DEATH(time.setTime(25, 0, 0, 0), "hour <= HOURS_PER_DAY");
    EXPECT_DEATH(time.setTime(1, 60, 0, 0), "minute < MINUTES_PER_HOUR");
    EXPECT_DEATH(time.setTime(1, 0, -1, 0), "0 <= second");
    EXPECT_DEATH(time.setTime(1, 0, 0, 1000), "millisecond < MILLISECONDS_PER_SECOND");
}

}  // namespace
}  // namespace OstraneLP
