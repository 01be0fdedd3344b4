#pragma once

namespace enable {

// Dates as the script language holds them: days since 1899-12-30 with the time of day as the
// fraction. Before that day the whole part counts back while the fraction still counts forward
// ("-1.25" is 1899-12-29 06:00), the automation convention callers and files rely on.

inline constexpr int kFirstDateYear = 100;
inline constexpr int kLastDateYear = 9999;

// True for a day of the Gregorian calendar in the years 100 to 9999.
bool IsValidDate(int year, int month, int day);

// Days from 1899-12-30 to the date (negative before it). The date must be valid.
int DaysSinceDateEpoch(int year, int month, int day);

// The date value of a day number and a time of day in seconds (0 to 86399).
double DateValue(int days, int secondsOfDay);

}  // namespace enable
