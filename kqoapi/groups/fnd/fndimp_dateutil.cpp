/*
 * Converts between serial day numbers, year and day of year, and year, month and day, in a
 * calendar that is Julian up to 2 September 1752 and Gregorian from 14 September on. Serials run
 * without a gap over the eleven skipped days. Dates from 1980 to 2040 are looked up in tables
 * built at compile time, and others are computed. Weekdays are derived from the serial, so each
 * form of date is converted to one first.
 */
#include "kqoapi/groups/fnd/fndimp_dateutil.h"

#include <array>
#include <cassert>
#include <cstdint>

namespace OstraneLP {
namespace {

constexpr int kDaysInMonth[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr int kDaysBeforeCommon[13] = {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
constexpr int kDaysBeforeLeap[13] = {0, 0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335};
// September 1752 has 19 days.
constexpr int kDaysBefore1752[13] = {0, 0, 31, 60, 91, 121, 152, 182, 213, 244, 263, 294, 324};

constexpr int kReformYear = 1752;
constexpr int kFirstGregorianYearSerial = 639908;  // 1753-01-01
constexpr int kMissingDays = 11;

// The caches cover 1980 to 2040; they are built by walking the calendar day by
// day rather than by the arithmetic they stand in for, so each checks the other.
constexpr int kCacheFirstYear = 1980;
constexpr int kCacheLastYear = 2040;
constexpr int kCacheFirstSerial = 722817;  // 1980-01-01
constexpr int kCacheLastSerial = 745097;   // 2040-12-31

// The plain Gregorian rule is enough only because the cached years all lie after 1752.
constexpr bool cacheYearIsLeap(int y) {
    return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0);
}

constexpr int cacheDaysInMonth(int y, int m) {
    return kDaysInMonth[m] + (m == 2 && cacheYearIsLeap(y) ? 1 : 0);
}

using YearCache = std::array<std::array<int, 13>, kCacheLastYear - kCacheFirstYear + 1>;

constexpr YearCache makeYearCache() {
    YearCache cache{};
    int dayBefore = kCacheFirstSerial - 1;
    for (int y = kCacheFirstYear; y <= kCacheLastYear; ++y) {
        for (int m = 1; m <= 12; ++m) {
            // Holds the serial before the first of the month, so adding the day gives the date:
            // 722816 + 1 is 1980-01-01.
            cache[y - kCacheFirstYear][m] = dayBefore;
            dayBefore += cacheDaysInMonth(y, m);
        }
    }
    return cache;
}

using SerialCache = std::array<std::uint32_t, kCacheLastSerial - kCacheFirstSerial + 1>;

// Entries hold the year in 16 bits, the month and the day in 8 bits each.
constexpr SerialCache makeSerialCache() {
    SerialCache cache{};
    int y = kCacheFirstYear;
    int m = 1;
    int d = 1;
    for (std::uint32_t& entry : cache) {
        entry = static_cast<std::uint32_t>(y) << 16 | static_cast<std::uint32_t>(m) << 8 |
                static_cast<std::uint32_t>(d);
        if (++d <= cacheDaysInMonth(y, m)) continue;
        d = 1;
        if (++m <= 12) continue;
        m = 1;
        ++y;
    }
    return cache;
}

constexpr YearCache kYearCache = makeYearCache();
// Indexed by serial from kCacheFirstSerial, so the year and serial bounds must be changed
// together.
constexpr SerialCache kSerialCache = makeSerialCache();

const int* daysBeforeTable(int y) {
    // Tested first because 1752 is a leap year too, but has its own shortened September.
    if (y == kReformYear) return kDaysBefore1752;
    return fndimp_DateUtil::isLeapYear(y) ? kDaysBeforeLeap : kDaysBeforeCommon;
}

int leapYearsThrough(int y) {
    if (y < 1800) return y / 4;
    // Of the 450 multiples of 4 up to 1800, 1800 itself is no leap year, hence 449; 1900 drops out
    // through the division by 100.
    if (y < 2000) return (y - 1800) / 4 - (y - 1800) / 100 + 449;
    return (y - 2000) / 400 + (y - 2000) / 4 - (y - 2000) / 100 + 498;
}

}  // namespace

int fndimp_DateUtil::isLeapYear(int y) {
    assert(0 <= y);
    assert(y <= 9999);
    if (y % 4 != 0) return 0;
    // Century years up to 1752 stay leap years, so 1700 has 366 days.
    if (y > kReformYear && y % 100 == 0 && y % 400 != 0) return 0;
    return 1;
}

int fndimp_DateUtil::numLeapYears(int y1, int y2) {
    assert(y1 <= y2);
    assert(1 <= y1);
    assert(y1 <= 9999);
    assert(1 <= y2);
    assert(y2 <= 9999);
    return leapYearsThrough(y2) - leapYearsThrough(y1 - 1);
}

// Gives the number of the last day, so September 1752 yields 30 although it has 19 days;
// isValidCalendarDate excludes the gap itself.
int fndimp_DateUtil::numDaysInMonth(int y, int m) {
    assert(1 <= y);
    assert(y <= 9999);
    assert(1 <= m);
    assert(m <= 12);
    return kDaysInMonth[m] + (m == 2 ? isLeapYear(y) : 0);
}

int fndimp_DateUtil::numDaysInYear(int y) {
    if (y == kReformYear) return 355;
    return isLeapYear(y) ? 366 : 365;
}

int fndimp_DateUtil::isValidCalendarDate(int y, int m, int d) {
    if (y < 1 || y > 9999 || m < 1 || m > 12) return 0;
    if (d < 1 || d > numDaysInMonth(y, m)) return 0;
    if (y == kReformYear && m == 9 && d > 2 && d < 14) return 0;
    return 1;
}

int fndimp_DateUtil::isValidYearDay(int y, int dayOfYear) {
    if (y < 1 || y > 9999) return 0;
    return dayOfYear >= 1 && dayOfYear <= numDaysInYear(y) ? 1 : 0;
}

int fndimp_DateUtil::isValidSerial(int s) {
    return s >= kMinSerial && s <= kMaxSerial ? 1 : 0;
}

int fndimp_DateUtil::ymdToDayOfYear(int y, int m, int d) {
    assert(isValidCalendarDate(y, m, d));
    // 14 September 1752 becomes 244 + 14 - 11 = 247, right after the 2nd with 246. Later months
    // have the gap in their table.
    const int missing = y == kReformYear && m == 9 && d > 2 ? kMissingDays : 0;
    return daysBeforeTable(y)[m] + d - missing;
}

int fndimp_DateUtil::ydToSerial(int y, int dayOfYear) {
    assert(isValidYearDay(y, dayOfYear));
    // The serial of the day before 1 January: 0 for year 1, so the first day has serial 1.
    int dayZero = 365 * y + (y - 1) / 4 - 365;
    if (y > kReformYear) dayZero -= kMissingDays;
    if (y > 1800) dayZero += (y - 1601) / 400 - (y - 1701) / 100;
    return dayZero + dayOfYear;
}

int fndimp_DateUtil::ymdToSerial(int y, int m, int d) {
    assert(isValidCalendarDate(y, m, d));
    if (y >= kCacheFirstYear && y <= kCacheLastYear) return kYearCache[y - kCacheFirstYear][m] + d;
    return ymdToSerialNoCache(y, m, d);
}

int fndimp_DateUtil::ymdToSerialNoCache(int y, int m, int d) {
    const int leapDay = m >= 3 && isLeapYear(y) ? 1 : 0;
    if (y <= kReformYear) {
        const int s = d + 365 * y + (y - 1) / 4 + kDaysBeforeCommon[m] - 365 + leapDay;
        // Past the gap the Julian count is eleven too high: 639810 for 14 September 1752, where
        // 639799 follows the 2nd.
        return s >= kFirstGregorianSerial + kMissingDays ? s - kMissingDays : s;
    }
    const int b = y - 1601;
    return d + 365 * y + b / 4 + b / 400 - b / 100 + kDaysBeforeCommon[m] + 25 + leapDay;
}

void fndimp_DateUtil::serialToYd(int* year, int* dayOfYear, int s) {
    assert(isValidSerial(s));
    if (s < kFirstGregorianYearSerial) {
        // Taking out one day for every 1461 makes all years 365 days long. Serial 1461 gives b =
        // 1459, hence year 4, day 366.
        const int b = s - s / 1461 - 1;
        *year = b / 365 + 1;
        *dayOfYear = s - 365 * (b / 365) - b / 1460;
        return;
    }
    // Counts from 1601 as if Gregorian rules held then, evening out 400-year, century and
    // four-year leap days in turn. For 639908, b ends as 55480 = 152 * 365, which gives 1753, day
    // 1.
    int b = s - (s - 584389) / 146097 - 584390;
    b += (b + 1) / 36524 - 1;
    b -= (b + 1) / 1461;
    *year = b / 365 + 1601;
    *dayOfYear = s + b / 36500 - 365 * (b / 365) - b / 1460 - b / 146000 - 584390;
}

void fndimp_DateUtil::serialToYmd(int* year, int* month, int* day, int s) {
    assert(isValidSerial(s));
    if (s < kCacheFirstSerial || s > kCacheLastSerial) {
        serialToYmdNoCache(year, month, day, s);
        return;
    }
    const std::uint32_t entry = kSerialCache[s - kCacheFirstSerial];
    *year = static_cast<int>(entry >> 16);
    *month = static_cast<int>(entry >> 8 & 0xFF);
    *day = static_cast<int>(entry & 0xFF);
}

void fndimp_DateUtil::serialToYmdNoCache(int* year, int* month, int* day, int s) {
    int dayOfYear = 0;
    serialToYd(year, &dayOfYear, s);
    ydToMd(month, day, *year, dayOfYear);
}

int fndimp_DateUtil::serialToYear(int s) {
    int year = 0;
    int dayOfYear = 0;
    serialToYd(&year, &dayOfYear, s);
    return year;
}

int fndimp_DateUtil::serialToDayOfYear(int s) {
    int year = 0;
    int dayOfYear = 0;
    serialToYd(&year, &dayOfYear, s);
    return dayOfYear;
}

int fndimp_DateUtil::serialToMonth(int s) {
    int year = 0;
    int month = 0;
    int day = 0;
    serialToYmd(&year, &month, &day, s);
    return month;
}

int fndimp_DateUtil::serialToDay(int s) {
    int year = 0;
    int month = 0;
    int day = 0;
    serialToYmd(&year, &month, &day, s);
    return day;
}

void fndimp_DateUtil::ydToMd(int* month, int* day, int y, int dayOfYear) {
    assert(isValidYearDay(y, dayOfYear));
    // Day numbers of 1752 after 2 September skip the eleven missing days.
    const int a = y == kReformYear && dayOfYear > 246 ? dayOfYear + kMissingDays : dayOfYear;
    const int leap = isLeapYear(y);
    // From day 60 on, k pads February to 30 days, so that one linear formula fits all months. Day
    // 60 of a common year gives 6150 / 3057 = 2, hence March.
    const int k = a < 60 ? 0 : (leap ? 1 : 2);
    *month = (100 * a + 100 * k - 50) / 3057 + 1;
    // The padding is chosen again by month, because day 60 of a leap year is still 29 February and
    // must not be shifted.
    const int j = *month <= 2 ? 0 : (leap ? 1 : 2);
    *day = a + j - (3057 * (*month - 1) + 50) / 100;
}

int fndimp_DateUtil::ydToMonth(int y, int dayOfYear) {
    int month = 0;
    int day = 0;
    ydToMd(&month, &day, y, dayOfYear);
    return month;
}

int fndimp_DateUtil::ydToDay(int y, int dayOfYear) {
    int month = 0;
    int day = 0;
    ydToMd(&month, &day, y, dayOfYear);
    return day;
}

int fndimp_DateUtil::serialToDayOfWeek(int s) {
    assert(isValidSerial(s));
    // 1 is Sunday. The week runs on over the reform: serial 639798 gives 4 and 639799 gives 5.
    if (s < kFirstGregorianSerial) return (s + 5) % 7 + 1;
    return (s - 639795) % 7 + 1;
}

int fndimp_DateUtil::ydToDayOfWeek(int y, int dayOfYear) {
    return serialToDayOfWeek(ydToSerial(y, dayOfYear));
}

int fndimp_DateUtil::ymdToDayOfWeek(int y, int m, int d) {
    return serialToDayOfWeek(ymdToSerial(y, m, d));
}

}  // namespace OstraneLP
