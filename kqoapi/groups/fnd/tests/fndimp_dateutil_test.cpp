/*
 * Checks conversions between day serials, calendar dates and days of the year for years 1 to 9999,
 * Julian up to 2 September 1752 and Gregorian from 14 September. The full-range test goes from
 * each serial to a date and back, and compares it with independent Julian day formulas and, on the
 * Gregorian side, with std::chrono. The other tests count valid dates, set cached against uncached
 * results and pin values around the reform.
 */
#include "kqoapi/groups/fnd/fndimp_dateutil.h"

#include <gtest/gtest.h>

#include <chrono>

namespace OstraneLP {
namespace {

using Util = fndimp_DateUtil;

// Serial = Julian day number - 1721423 in both calendars.
constexpr int kJdnOffset = 1721423;

int julianCalendarJdn(int y, int m, int d) {
    // a is 1 for January and February and 0 otherwise, which makes the year begin in March so that
    // a leap day falls at its end. For 1752-09-02, yy is 6552 and mm is 6: 2 + 184 + 2391480 +
    // 1638 - 32083 = 2361221, and less kJdnOffset that is serial 639798.
    const int a = (14 - m) / 12;
    const int yy = y + 4800 - a;
    const int mm = m + 12 * a - 3;
    return d + (153 * mm + 2) / 5 + 365 * yy + yy / 4 - 32083;
}

int gregorianCalendarJdn(int y, int m, int d) {
    const int a = (14 - m) / 12;
    const int yy = y + 4800 - a;
    const int mm = m + 12 * a - 3;
    // For 1752-09-14 this gives 2361222, one more than the Julian formula gives for 2 September,
    // so the serials run on without a gap.
    return d + (153 * mm + 2) / 5 + 365 * yy + yy / 4 - yy / 100 + yy / 400 - 32045;
}

int chronoSerial(int y, int m, int d) {
    using namespace std::chrono;
    const year_month_day ymd{year{y}, month{static_cast<unsigned>(m)},
                             day{static_cast<unsigned>(d)}};
    // sys_days counts from 1970-01-01, whose serial is 719165. chrono applies Gregorian rules to
    // all years, so callers must stay on the Gregorian side.
    return static_cast<int>(sys_days{ymd}.time_since_epoch().count()) + 719165;
}

TEST(FndimpDateUtil, SerialRoundTripOverTheWholeRange) {
    // One aggregated report: an EXPECT per day would take minutes under ASan.
    int failures = 0;
    int firstFailure = 0;
    int lastDayOfWeek = Util::serialToDayOfWeek(Util::kMinSerial) - 1;
    for (int s = Util::kMinSerial; s <= Util::kMaxSerial; ++s) {
        int y = 0, m = 0, d = 0;
        Util::serialToYmd(&y, &m, &d, s);
        const bool gregorian = s >= Util::kFirstGregorianSerial;
        const int jdn = gregorian ? gregorianCalendarJdn(y, m, d) : julianCalendarJdn(y, m, d);
        int yd = 0, dayOfYear = 0;
        Util::serialToYd(&yd, &dayOfYear, s);
        const int dayOfWeek = Util::serialToDayOfWeek(s);
        // Days of the week run from 1 for Sunday: serial 1 is Julian day 1721424, and 1721425 % 7
        // + 1 = 7, a Saturday.
        bool ok = jdn - kJdnOffset == s && Util::ymdToSerial(y, m, d) == s &&
                  Util::isValidCalendarDate(y, m, d) && yd == y &&
                  dayOfYear == Util::ymdToDayOfYear(y, m, d) &&
                  Util::ydToSerial(y, dayOfYear) == s && dayOfWeek == (jdn + 1) % 7 + 1 &&
                  dayOfWeek == lastDayOfWeek % 7 + 1;
        if (gregorian) ok = ok && chronoSerial(y, m, d) == s;
        lastDayOfWeek = dayOfWeek;
        if (ok) continue;
        if (failures++ == 0) firstFailure = s;
    }
    EXPECT_EQ(0, failures) << "first failing serial " << firstFailure;
}

TEST(FndimpDateUtil, EveryValidCalendarDateHasASerial) {
    int valid = 0;
    for (int y = 1; y <= 9999; ++y) {
        for (int m = 1; m <= 12; ++m) {
            // Days 0 and 32 add 0. The sum needs isValidCalendarDate to return exactly 0 or 1, and
            // it must equal the highest serial because serials count the valid dates from 1.
            for (int d = 0; d <= 32; ++d) valid += Util::isValidCalendarDate(y, m, d);
        }
    }
    EXPECT_EQ(Util::kMaxSerial, valid);
    EXPECT_EQ(0, Util::isValidCalendarDate(0, 1, 1));
    EXPECT_EQ(0, Util::isValidCalendarDate(10000, 1, 1));
    EXPECT_EQ(0, Util::isValidCalendarDate(2000, 13, 1));
}

TEST(FndimpDateUtil, CachesAgreeWithTheArithmetic) {
    int failures = 0;
    for (int s = Util::ymdToSerialNoCache(1979, 12, 1); s <= Util::ymdToSerialNoCache(2041, 1, 31);
         ++s) {
        int y = 0, m = 0, d = 0;
        int yn = 0, mn = 0, dn = 0;
        Util::serialToYmd(&y, &m, &d, s);
        Util::serialToYmdNoCache(&yn, &mn, &dn, s);
        const bool ok = y == yn && m == mn && d == dn && Util::ymdToSerial(y, m, d) == s &&
                        Util::ymdToSerialNoCache(y, m, d) == s;
        failures += ok ? 0 : 1;
    }
    EXPECT_EQ(0, failures);
    EXPECT_EQ(722817, Util::ymdToSerial(1980, 1, 1));
    EXPECT_EQ(745097, Util::ymdToSerial(2040, 12, 31));
}

TEST(FndimpDateUtil, CalendarReform) {
    EXPECT_EQ(639798, Util::ymdToSerial(1752, 9, 2));
    EXPECT_EQ(639799, Util::ymdToSerial(1752, 9, 14));
    EXPECT_EQ(639908, Util::ymdToSerial(1753, 1, 1));
    EXPECT_EQ(719165, Util::ymdToSerial(1970, 1, 1));
    EXPECT_EQ(3652061, Util::ymdToSerial(9999, 12, 31));
    int y = 0, m = 0, d = 0;
    Util::serialToYmd(&y, &m, &d, 639798);
    EXPECT_EQ(1752 * 10000 + 9 * 100 + 2, y * 10000 + m * 100 + d);
    Util::serialToYmd(&y, &m, &d, 639799);
    EXPECT_EQ(1752 * 10000 + 9 * 100 + 14, y * 10000 + m * 100 + d);
    for (int day = 3; day <= 13; ++day) EXPECT_EQ(0, Util::isValidCalendarDate(1752, 9, day));
    EXPECT_EQ(1, Util::isValidCalendarDate(1752, 9, 30));
    // 1752 is a leap year under the Julian rule, so 366 days less the 11 skipped. January to
    // August take 244 days, so 2 September is day 246 and the 14th is day 247.
    EXPECT_EQ(355, Util::numDaysInYear(1752));
    EXPECT_EQ(1, Util::isValidYearDay(1752, 355));
    EXPECT_EQ(0, Util::isValidYearDay(1752, 356));
    EXPECT_EQ(247, Util::ymdToDayOfYear(1752, 9, 14));
    EXPECT_EQ(9, Util::ydToMonth(1752, 247));
    EXPECT_EQ(14, Util::ydToDay(1752, 247));
    EXPECT_EQ(2, Util::ydToDay(1752, 246));
}

TEST(FndimpDateUtil, LeapYears) {
    EXPECT_EQ(1, Util::isLeapYear(1700));
    EXPECT_EQ(0, Util::isLeapYear(1800));
    EXPECT_EQ(0, Util::isLeapYear(1900));
    EXPECT_EQ(1, Util::isLeapYear(2000));
    EXPECT_EQ(1, Util::isLeapYear(1752));
    EXPECT_EQ(0, Util::isLeapYear(2100));
    EXPECT_EQ(29, Util::numDaysInMonth(1700, 2));
    EXPECT_EQ(28, Util::numDaysInMonth(1800, 2));
    // 500 multiples of 4, less 1800 and 1900; 1700 counts because it is Julian. From 1800 to 1900,
    // 26 multiples less both ends give 24.
    EXPECT_EQ(498, Util::numLeapYears(1, 2000));
    EXPECT_EQ(24, Util::numLeapYears(1800, 1900));
    EXPECT_EQ(0, Util::numLeapYears(1, 3));
    int counted = 0;
    for (int year = 1; year <= 9999; ++year) {
        counted += Util::isLeapYear(year);
        if (Util::numLeapYears(1, year) != counted) {
            ADD_FAILURE() << "numLeapYears(1, " << year << ")";
            break;
        }
    }
}

TEST(FndimpDateUtil, DaysOfWeek) {
    EXPECT_EQ(7, Util::serialToDayOfWeek(1));       // Saturday
    EXPECT_EQ(5, Util::serialToDayOfWeek(639799));  // Thursday
    EXPECT_EQ(4, Util::serialToDayOfWeek(639798));  // Wednesday
    EXPECT_EQ(5, Util::ymdToDayOfWeek(1970, 1, 1));
    EXPECT_EQ(7, Util::ydToDayOfWeek(2000, 1));
}

}  // namespace
}  // namespace OstraneLP
