#include "enable/values/ole_date.h"

namespace enable {

namespace {

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Days since 1970-01-01 of a proleptic Gregorian date (the civil-calendar algorithm on 400-year
// eras).
int DaysFromCivil(int year, int month, int day) {
    year -= month <= 2 ? 1 : 0;
    const int era = (year >= 0 ? year : year - 399) / 400;
    const int yearOfEra = year - era * 400;
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

constexpr int kEpochFromUnix = -25569;  // 1899-12-30 counted from 1970-01-01

}  // namespace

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

}  // namespace enable
