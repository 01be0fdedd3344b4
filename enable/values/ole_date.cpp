/*
 * Converts between calendar dates, date values and a straight line of days on which sums and
 * differences work. Calendar dates pass through day counts from 1970-01-01, shifted by one
 * constant to the 1899-12-30 epoch. SplitDate runs the other way: it straightens the value, rounds
 * it to whole seconds and only then takes day and clock apart. WeekOfYear works on the same day
 * numbers.
 */
#include "enable/values/ole_date.h"

#include <cmath>
#include <cstdint>

namespace enable {

namespace {

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Days since 1970-01-01 of a proleptic Gregorian date (the civil-calendar algorithm on 400-year
// eras).
int DaysFromCivil(int year, int month, int day) {
    // Years are counted from March, so the leap day comes last and shifts no other month; January
    // and February belong to the year before.
    year -= month <= 2 ? 1 : 0;
    const int era = (year >= 0 ? year : year - 399) / 400;
    const int yearOfEra = year - era * 400;
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

// The inverse of DaysFromCivil.
void CivilFromDays(int days, int& year, int& month, int& day) {
    days += 719468;
    const int era = (days >= 0 ? days : days - 146096) / 146097;
    const int dayOfEra = days - era * 146097;
    // Takes the leap days out before dividing by 365. The last term keeps the final day of an era,
    // 146096, in year 399 instead of 400.
    const int yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int shiftedMonth = (5 * dayOfYear + 2) / 153;
    day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
    month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
    year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
}

constexpr int kEpochFromUnix = -25569;  // 1899-12-30 counted from 1970-01-01

}  // namespace

int DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool IsValidDate(int year, int month, int day) {
    if (year < kFirstDateYear || year > kLastDateYear) return false;
    if (month < 1 || month > 12) return false;
    return day >= 1 && day <= DaysInMonth(year, month);
}

int DaysSinceDateEpoch(int year, int month, int day) {
    return DaysFromCivil(year, month, day) - kEpochFromUnix;
}

double DateValue(int days, int secondsOfDay) {
    const double fraction = secondsOfDay / 86400.0;
    return days >= 0 ? days + fraction : days - fraction;
}

double DateToLinear(double date) {
    const double whole = std::trunc(date);
    return whole + std::fabs(date - whole);
}

double LinearToDate(double linear) {
    const double days = std::floor(linear);
    const double fraction = linear - days;
    return days >= 0 ? days + fraction : days - fraction;
}

std::optional<DateParts> SplitDate(double date) {
    const double linear = DateToLinear(date);
    // The negated test also turns NaN away. Half a second below the first day is let in because it
    // rounds up into it.
    if (!(linear >= kFirstDateValue - 0.5 / 86400 && linear < kEndDateValue)) return std::nullopt;
    const auto seconds = static_cast<std::int64_t>(std::llround(linear * 86400.0));
    std::int64_t days = seconds / 86400;
    std::int64_t secondsOfDay = seconds % 86400;
    // Division truncates toward zero, so times before the epoch need a borrow: -0.75 gives -64800
    // seconds, which becomes day -1 and 21600 seconds, 06:00.
    if (secondsOfDay < 0) {
        secondsOfDay += 86400;
        --days;
    }
    // Rounding can carry the last half second of 9999-12-31 into the next day, past the range
    // checked above.
    if (days >= static_cast<std::int64_t>(kEndDateValue)) return std::nullopt;
    DateParts parts;
    CivilFromDays(static_cast<int>(days) + kEpochFromUnix, parts.year, parts.month, parts.day);
    parts.hour = static_cast<int>(secondsOfDay / 3600);
    parts.minute = static_cast<int>(secondsOfDay / 60 % 60);
    parts.second = static_cast<int>(secondsOfDay % 60);
    // 1899-12-30 was a Saturday.
    parts.weekday = static_cast<int>(((days + 6) % 7 + 7) % 7) + 1;
    parts.dayOfYear = static_cast<int>(days) - DaysSinceDateEpoch(parts.year, 1, 1) + 1;
    return parts;
}

int WeekdayFrom(int weekday, int firstDay) {
    return (weekday - firstDay + 7) % 7 + 1;
}

int WeekOfYear(const DateParts& parts, int firstDay, int firstWeek) {
    // Day numbers; day 0 (1899-12-30) was a Saturday, so day firstDay - 7 starts a week.
    const auto weekOneStart = [&](int year) {
        const int january1 = DaysSinceDateEpoch(year, 1, 1);
        const int start = january1 - ((january1 - (firstDay - 7)) % 7 + 7) % 7;
        // The week holding January 1 has 7 - (january1 - start) days in this year; with fewer than
        // four, week 1 is the next one.
        if (firstWeek == 2 && 7 - (january1 - start) < 4) return start + 7;
        if (firstWeek == 3 && start != january1) return start + 7;
        return start;
    };
    const int day = DaysSinceDateEpoch(parts.year, parts.month, parts.day);
    int start = weekOneStart(parts.year);
    if (day < start && parts.year > kFirstDateYear) start = weekOneStart(parts.year - 1);
    const int offset = day - start;
    // A negative offset is left only in year 100, which has no year before to count in; the day
    // before week 1 then gives week 0.
    return (offset >= 0 ? offset / 7 : (offset - 6) / 7) + 1;
}

}  // namespace enable
