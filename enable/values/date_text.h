#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "enable/values/ole_date.h"

namespace enable {

// Dates read from and written as text the same way in every process locale, in the order of
// the family's home locale (month before day), so scripts behave alike on every machine.

// The date value of a text: a date, a time, or a date and a time in either order.
// - dates: "m/d/yyyy" (also with '-' or '.'), "yyyy-m-d", "m/yyyy" (the first of the month),
//   month names in full or cut to three letters ("January 5, 2000", "5-Jan-2000", "Jan 2000"),
//   a weekday name in front ignored; two-digit years mean 1930 to 2029;
// - "m/d" and "Jan 5" need the current year and give nothing without one;
// - times: "h:mm", "h:mm:ss", "h AM", with AM or PM in any case after hours 1 to 12.
// A time alone is a time on 1899-12-30 (a value below 1). Nothing for any other text or a day
// that doesn't exist.
std::optional<double> ParseDateText(std::string_view text, std::optional<int> currentYear);

// A date value as text: "m/d/yyyy h:mm:ss AM", the date alone at midnight, the time alone on
// 1899-12-30. Empty for a value outside the years 100 to 9999.
std::string FormatDateText(double date);

// "m/d/yyyy" and "h:mm:ss AM" of a date's parts, and two digits of a number from 0 to 99.
std::string ShortDateText(const DateParts& parts);
std::string LongTimeText(const DateParts& parts);
void AppendTwoDigits(std::string& text, int value);

// The names of months (1-12) and weekdays (1 Sunday to 7 Saturday).
std::string_view MonthName(int month);
std::string_view WeekdayName(int weekday);

}  // namespace enable
