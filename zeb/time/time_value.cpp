/*
 * Converts between calendar fields and a signed 32-bit count of seconds by plain arithmetic,
 * without the C library's zone rules. MakeTimeValue is the one way in: packed dates, local
 * readings and the current time all pass through it and share its range and overflow checks.
 * SplitTimeValue is the way back, for values from 0 up.
 */
#include "zeb/time/time_value.h"

#include <array>
#include <cstdint>

#include "platform/base/wall_clock.h"

namespace zeb {
namespace {

constexpr std::int32_t kFirstYear = 1969;
constexpr std::int32_t kLastYear = 2039;
constexpr std::int32_t kSecondsPerDay = 86400;
// 1970 to 1973: 365 + 365 + 366 + 365 days.
constexpr std::int32_t kSecondsPerCycle = 1461 * kSecondsPerDay;

constexpr std::array<std::int32_t, 12> kDaysBeforeMonth = {0,   31,  59,  90,  120, 151,
                                                           181, 212, 243, 273, 304, 334};

bool IsLeapYear(std::int64_t year) {
    return year % 4 == 0;
}

bool YearInRange(std::int64_t year) {
    return year >= kFirstYear && year <= kLastYear;
}

// Days from 1970-01-01 to the first of the month, for a year in range.
std::int32_t DaysToMonth(std::int32_t year, std::int32_t month) {
    // Leap years among 1970 .. year - 1; 1969 has none before it that counts.
    const std::int32_t leapDays = year >= 1970 ? (year - 1969) / 4 : 0;
    // For 2000-03-01 this is 30 * 365 + 7 + 59, and the leap day below makes 11017 days, or
    // 951868800 seconds. 1969 gives a negative count, starting at -365.
    std::int32_t days = (year - 1970) * 365 + leapDays + kDaysBeforeMonth[month - 1];
    if (month > 2 && IsLeapYear(year)) ++days;
    return days;
}

// False when the product or the sum leaves 32 bits; result is then not to be used.
bool MultiplyAdd(std::int32_t value, std::int32_t factor, std::int32_t addend,
                 std::int32_t* result) {
    std::int32_t product = 0;
    return !__builtin_mul_overflow(value, factor, &product) &&
           !__builtin_add_overflow(product, addend, result);
}

}  // namespace

std::int32_t MakeTimeValue(std::int32_t year, std::int32_t month, std::int32_t day,
                           std::int32_t hour, std::int32_t minute, std::int32_t second) {
    if (!YearInRange(year)) return kBadTime;
    // Rolled in 64 bits: a month near the int limits can't overflow the year arithmetic.
    const std::int64_t monthIndex = std::int64_t{month} - 1;
    // Rounds down where plain division would round toward zero: month 0 has index -1, which shifts
    // the year by -1 and leaves month 12.
    const std::int64_t yearShift = monthIndex >= 0 ? monthIndex / 12 : (monthIndex - 11) / 12;
    const std::int64_t rolledYear = year + yearShift;
    if (!YearInRange(rolledYear)) return kBadTime;
    const auto rolledMonth = static_cast<std::int32_t>(monthIndex - yearShift * 12 + 1);

    std::int32_t days = 0;
    std::int32_t hours = 0;
    std::int32_t minutes = 0;
    std::int32_t seconds = 0;
    // day - 1 is taken in 64 bits so INT_MIN can't overflow, and the builtin checks the exact sum
    // against 32 bits. The || chain stops at the first failure, before a bad count is used.
    if (__builtin_add_overflow(DaysToMonth(static_cast<std::int32_t>(rolledYear), rolledMonth),
                               std::int64_t{day} - 1, &days) ||
        !MultiplyAdd(days, 24, hour, &hours) || !MultiplyAdd(hours, 60, minute, &minutes) ||
        !MultiplyAdd(minutes, 60, second, &seconds))
        return kBadTime;
    return seconds;
}

std::optional<TimeParts> SplitTimeValue(std::int32_t time) {
    if (time < 0) return std::nullopt;
    TimeParts parts;
    std::int32_t days = time / kSecondsPerDay;
    const std::int32_t secondOfDay = time % kSecondsPerDay;
    parts.hour = secondOfDay / 3600;
    parts.minute = secondOfDay / 60 % 60;
    parts.second = secondOfDay % 60;

    // Whole four-year cycles go first, leaving fewer than 1461 days, so the loop below steps over
    // at most three years. 951868800 holds 7 cycles: it starts at 1998 with 790 days and reaches
    // 2000 with 60.
    parts.year = 1970 + 4 * (time / kSecondsPerCycle);
    days -= (time / kSecondsPerCycle) * 1461;
    for (;;) {
        const std::int32_t yearDays = IsLeapYear(parts.year) ? 366 : 365;
        if (days < yearDays) break;
        days -= yearDays;
        ++parts.year;
    }
    const bool leap = IsLeapYear(parts.year);
    parts.month = 12;
    // Walks back from December to the last month that starts on or before the day. In leap year
    // 2000, day 60 stops at March, which starts at 59 + 1, and gives day 1.
    while (parts.month > 1 &&
           days < kDaysBeforeMonth[parts.month - 1] + (leap && parts.month > 2 ? 1 : 0))
        --parts.month;
    parts.day = days - kDaysBeforeMonth[parts.month - 1] - (leap && parts.month > 2 ? 1 : 0) + 1;
    return parts;
}

// A negative number gives a year of 0 or below, which MakeTimeValue refuses.
std::int32_t TimeValueOfDate(std::int32_t yyyymmdd) {
    return MakeTimeValue(yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100, 0, 0, 0);
}

std::int32_t TimeValueOfLocal(const platform::LocalTime& local) {
    return MakeTimeValue(local.year, local.month, local.day, local.hour, local.minute,
                         local.second);
}

// Follows the local clock, so values can repeat or jump when daylight saving changes it.
std::int32_t TimeValueNow() {
    const platform::SystemTime now = platform::LocalNow();
    return MakeTimeValue(now.year, now.month, now.day, now.hour, now.minute, now.second);
}

}  // namespace zeb
