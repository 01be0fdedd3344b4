/*
 * Converts between calendar fields and signed 32-bit seconds by plain day arithmetic, with no time
 * zone involved. ParseDateMDY reads its three numbers and hands them to ComposeTime, and SplitTime
 * is the inverse for times from 1970 on. Both directions share one table of cumulative days and
 * treat every fourth year as a leap year, which holds throughout the accepted years.
 */
#include "plotmere/core/time/time_value.h"

#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

constexpr int32_t kSecondsPerDay = 86400;
constexpr int32_t kSecondsPerYear = 365 * kSecondsPerDay;
constexpr int32_t kSecondsPerCycle = 4 * kSecondsPerYear + kSecondsPerDay;

// Days before each month, less one, for a common and for a leap year.
constexpr int32_t kCumulativeDays[2][13] = {
    {-1, 30, 58, 89, 119, 150, 180, 211, 242, 272, 303, 333, 364},
    {-1, 30, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
};

constexpr bool IsStoredYear(int64_t y) {
    return y >= 69 && y <= 139;
}

}  // namespace

bool IsLeapYear(int32_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The constant 25566 makes 1970-01-01 day 0. For 2000-03-01, y is 100 and m is 2: 58 + 36500 + 24
// - 0 - 25566 + 1 = 11017 days. The arithmetic is 64-bit, so the range check sees the true result.
int32_t ComposeTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                    int32_t second) {
    int64_t y = int64_t{year} - 1900;
    if (!IsStoredYear(y)) return -1;
    int64_t m = int64_t{month} - 1;
    if (m < 0 || m > 11) {
        int64_t carry = m / 12;
        m %= 12;
        // C++ division truncates toward zero, so a negative remainder borrows a year: month 0
        // becomes December of the year before.
        if (m < 0) {
            m += 12;
            --carry;
        }
        y += carry;
        if (!IsStoredYear(y)) return -1;
    }
    // Every year of the range divisible by 4 is a leap year (2000 included).
    const int64_t beforeLeapDay = (y % 4 == 0 && m >= 2) ? 0 : 1;
    const int64_t days =
        kCumulativeDays[0][m] + 365 * y + (y - 1) / 4 - beforeLeapDay - 25566 + day;
    const int64_t result = ((days * 24 + hour) * 60 + minute) * 60 + second;
    if (result < std::numeric_limits<int32_t>::min() ||
        result > std::numeric_limits<int32_t>::max())
        return -1;
    return static_cast<int32_t>(result);
}

bool SplitTime(int32_t time, int32_t* year, int32_t* month, int32_t* day, int32_t* hour,
               int32_t* minute, int32_t* second) {
    if (time < 0) return false;
    int32_t y = 1970 + time / kSecondsPerCycle * 4;
    int32_t rest = time % kSecondsPerCycle;
    // 1970 and 1971 are common years, 1972 the leap year of each cycle.
    const int32_t yearLengths[4] = {kSecondsPerYear, kSecondsPerYear,
                                    kSecondsPerYear + kSecondsPerDay, kSecondsPerYear};
    // Stopping after three lengths leaves the remainder in the cycle's fourth year.
    for (int i = 0; i < 3 && rest >= yearLengths[i]; ++i) {
        rest -= yearLengths[i];
        ++y;
    }
    const int32_t yearDay = rest / kSecondsPerDay;  // 0-based
    rest %= kSecondsPerDay;
    // Each entry is the 0-based last day of its month. Year day 59 gives 1 March in a common year
    // (59 - 58) and 29 February in a leap year (59 - 30).
    const int32_t* table = kCumulativeDays[IsLeapYear(y) ? 1 : 0];
    int32_t m = 1;
    while (m < 12 && yearDay > table[m]) ++m;
    *year = y;
    *month = m;
    *day = yearDay - table[m - 1];
    *hour = rest / 3600;
    *minute = rest / 60 % 60;
    *second = rest % 60;
    return true;
}

int32_t ParseDateMDY(const char* text) {
    const char* first = std::strchr(text, '/');
    if (!first) return -1;
    const char* second = std::strchr(first + 1, '/');
    if (!second) return -1;
    const long month = std::strtol(text, nullptr, 10);
    const long day = std::strtol(first + 1, nullptr, 10);
    long year = std::strtol(second + 1, nullptr, 10);
    // 37 becomes 2037, while 38 becomes 1938, which ComposeTime then rejects.
    if (year < 38)
        year += 2000;
    else if (year < 1900)
        year += 1900;
    // Narrowing a huge long could wrap into a plausible number; the clamped limits are still far
    // enough out for ComposeTime to reject them.
    const auto clamp = [](long v) {
        return static_cast<int32_t>(v < -100000 ? -100000 : v > 100000 ? 100000 : v);
    };
    return ComposeTime(clamp(year), clamp(month), clamp(day), 0, 0, 0);
}
