#pragma once

#include <optional>

namespace enable {

// Dates as the script language holds them: days since 1899-12-30 with the time of day as the
// fraction. Before that day the whole part counts back while the fraction still counts forward
// ("-1.25" is 1899-12-29 06:00), the automation convention callers and files rely on.

inline constexpr int kFirstDateYear = 100;
inline constexpr int kLastDateYear = 9999;

// The date values of 100-01-01 and the day after 9999-12-31: every date lies in [first, end).
inline constexpr double kFirstDateValue = -657434;
inline constexpr double kEndDateValue = 2958466;

// True for a day of the Gregorian calendar in the years 100 to 9999.
bool IsValidDate(int year, int month, int day);

// Days from 1899-12-30 to the date (negative before it). The date must be valid.
int DaysSinceDateEpoch(int year, int month, int day);

// The date value of a day number and a time of day in seconds (0 to 86399).
double DateValue(int days, int secondsOfDay);

// Days in the month of the year (month 1 to 12).
int DaysInMonth(int year, int month);

// Date values on a straight line: the whole part counts days and the fraction the time also
// before 1899-12-30 (-1.25 as a date value is -0.75 on the line), so differences and sums work.
double DateToLinear(double date);
double LinearToDate(double linear);

// A date value split into calendar and clock, the time rounded to the nearest second.
struct DateParts {
    int year = 1899;
    int month = 12;
    int day = 30;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int weekday = 7;  // 1 Sunday to 7 Saturday
    int dayOfYear = 364;
};

// The parts of a date value; nothing outside the years 100 to 9999 (or for NaN).
std::optional<DateParts> SplitDate(double date);

// A weekday (1 Sunday to 7 Saturday) counted from firstDay as day 1.
int WeekdayFrom(int weekday, int firstDay);

// The week of the year of a date's day, weeks starting on firstDay (1 Sunday to 7 Saturday):
// week 1 holds January 1 (firstWeek 1), or is the first with four days in the year (2), or the
// first whole week (3); days before week 1 count in the last week of the year before.
int WeekOfYear(const DateParts& parts, int firstDay, int firstWeek);

}  // namespace enable
