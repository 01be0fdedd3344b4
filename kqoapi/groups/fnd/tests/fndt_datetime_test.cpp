/*
 * Tests dates, times, their combination, the forms with a zone offset, intervals of seconds and
 * nanoseconds, the epoch and the system clock. Many checks compare printed text, which text()
 * takes from a type's stream operator. The calendar goes straight from 2 to 14 September 1752,
 * which affects serial numbers, differences and days of the year.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>

#include "kqoapi/groups/fnd/fndt_datetime.h"
#include "kqoapi/groups/fnd/fndt_datetimetz.h"
#include "kqoapi/groups/fnd/fndt_datetz.h"
#include "kqoapi/groups/fnd/fndt_timeinterval.h"
#include "kqoapi/groups/fnd/fndt_timetz.h"
#include "kqoapi/groups/fnd/fndtu_epoch.h"
#include "kqoapi/groups/fnd/fndtu_systemtime.h"

namespace OstraneLP {
namespace {

template <class Value>
std::string text(const Value& value) {
    std::ostringstream stream;
    stream << value;
    return stream.str();
}

TEST(FndtDate, FieldsAndPrintForm) {
    const fndt_Date date(1970, 1, 1);
    // With 01JAN0001 as day 1, a purely Gregorian count gives 719163. The Julian years before the
    // change add 13 century leap days and the change drops 11 days, so the serial is 719165.
    EXPECT_EQ(719165, date.serial());
    EXPECT_EQ("01JAN1970", text(date));
    EXPECT_EQ("14SEP1752", text(fndt_Date(1752, 9, 14)));
    EXPECT_EQ("31DEC9999", text(fndt_Date(9999, 12, 31)));
    EXPECT_EQ("01JAN0001", text(fndt_Date()));
    fndt_Date day(1752, 9, 2);
    day += 1;
    EXPECT_EQ("14SEP1752", text(day));
    // 14 September 1752 was a Thursday, so the week counts from Sunday as 1.
    EXPECT_EQ(5, day.dayOfWeek());
    // January to August of the leap year 1752 have 244 days; 1 and 2 September make 246, and the
    // 14th comes next.
    EXPECT_EQ(247, day.dayOfYear());
    EXPECT_EQ(1, day - fndt_Date(1752, 9, 2));
    std::ostringstream indented;
    date.print(indented, 2, 3);
    EXPECT_EQ("      01JAN1970", indented.str());
}

TEST(FndtDatetime, ConstructorAndArithmetic) {
    const fndt_Datetime value(2024, 2, 29, 23, 30, 15, 7);
    EXPECT_EQ("29FEB2024_23:30:15.007", text(value));
    EXPECT_EQ(value, fndt_Datetime(fndt_Date(2024, 2, 29), fndt_Time(23, 30, 15, 7)));
    // One hour takes 23:30 past midnight, and the leap day on to 1 March.
    EXPECT_EQ(fndt_Datetime(2024, 3, 1, 0, 30, 15, 7), value + fndt_DatetimeInterval(3600000));
    EXPECT_EQ(-3600000, (value - (value + fndt_DatetimeInterval(3600000))).totalMilliseconds());
    fndt_Datetime back = value;
    back -= fndt_DatetimeInterval(2LL * 86400000);
    EXPECT_EQ(fndt_Datetime(2024, 2, 27, 23, 30, 15, 7), back);
    // 24:00 reads as midnight at the start of its date.
    const fndt_Datetime midnight(fndt_Date(2024, 1, 2), fndt_Time());
    EXPECT_EQ(86400000, (midnight - fndt_Datetime(2024, 1, 1)).totalMilliseconds());
}

TEST(FndtDatetime, ConstructorChecksItsArguments) {
#ifdef NDEBUG
    GTEST_SKIP() << "assertions are compiled out";
#endif
    // The patterns match the text of the failed conditions, so rewording an assertion in the
    // tested classes breaks this test.
    EXPECT_DEATH(fndt_Datetime(2023, 2, 29), "isValidCalendarDate");
    EXPECT_DEATH(fndt_Datetime(1752, 9, 10), "isValidCalendarDate");
    EXPECT_DEATH(fndt_Datetime(2024, 1, 1, 0, 0, 0, 1000), "millisecond < MILLISECONDS_PER_SECOND");
    EXPECT_DEATH(fndt_Datetime(2024, 1, 1, 24, 0, 1), "hour < HOURS_PER_DAY");
    EXPECT_DEATH(fndt_Datetime(2024, 1, 1, 0, -1), "0 <= minute");
}

TEST(FndtZoneForms, PrintTheOffset) {
    EXPECT_EQ("01JAN1970-0530", text(fndt_DateTz(fndt_Date(1970, 1, 1), -330)));
    EXPECT_EQ("09:05:00.000+0000", text(fndt_TimeTz(fndt_Time(9, 5), 0)));
    EXPECT_EQ("01JAN1970_00:00:00.000+0100", text(fndt_DatetimeTz(fndt_Datetime(1970, 1, 1), 60)));
    // The hours are not cut to two digits: 2147483648 minutes are 35791394 hours and 8 minutes.
    // The lowest int also has no positive counterpart in int, so its sign cannot simply be flipped
    // there.
    EXPECT_EQ("01JAN1970-3579139408", text(fndt_DateTz(fndt_Date(1970, 1, 1), -2147483647 - 1)));
    std::ostringstream indented;
    fndt_DatetimeTz(fndt_Datetime(2000, 12, 31, 8), -1439).print(indented, 1, -2);
    EXPECT_EQ("  31DEC2000_08:00:00.000-2359", indented.str());
}

TEST(FndtTimeInterval, SetIntervalNormalises) {
    struct Case {
        std::int64_t seconds, nanoseconds, wantSeconds;
        int wantNanoseconds;
    };
    // Both parts must end up with the same sign and less than a second of nanoseconds. For {3,
    // -2500000000}, the whole seconds leave 1 s and -500000000 ns, and borrowing the last second
    // gives 0 s and 500000000 ns.
    const Case cases[] = {
        {1, -1, 0, 999999999},
        {0, 2500000000, 2, 500000000},
        {-1, 1, 0, -999999999},
        {0, -2500000000, -2, -500000000},
        {3, -2500000000, 0, 500000000},
        {-3, 3000000001, 0, 1},
        {5, 0, 5, 0},
    };
    for (const Case& c : cases) {
        const fndt_TimeInterval interval(c.seconds, c.nanoseconds);
        EXPECT_EQ(c.wantSeconds, interval.seconds()) << c.seconds << " " << c.nanoseconds;
        EXPECT_EQ(c.wantNanoseconds, interval.nanoseconds()) << c.seconds << " " << c.nanoseconds;
    }
}

TEST(FndtuEpoch, IsTheFirstOfJanuary1970) {
    EXPECT_EQ(fndt_Datetime(1970, 1, 1), fndtu_Epoch::epoch());
    EXPECT_EQ(719165, fndtu_Epoch::epoch().date().serial());
    EXPECT_EQ(0, fndtu_Epoch::epoch().time().millisecondsFromMidnight());
}

TEST(FndtuSystemTime, NowLiesBetweenTwoClockReadings) {
    using namespace std::chrono;
    const auto toNanoseconds = [](const fndt_TimeInterval& interval) {
        return interval.seconds() * 1000000000 + interval.nanoseconds();
    };
    // The comparison holds only if the system clock is not set back between the readings.
    const std::int64_t before =
        duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
    const fndt_TimeInterval now = fndtu_SystemTime::now();
    const std::int64_t after =
        duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
    // The first reading is rounded down to 100 ns as now() is; otherwise a reading ending in 57
    // could exceed a later now() ending in 00.
    EXPECT_LE(before / 100 * 100, toNanoseconds(now));
    EXPECT_LE(toNanoseconds(now), after);
    EXPECT_EQ(0, now.nanoseconds() % 100);
}

}  // namespace
}  // namespace OstraneLP
