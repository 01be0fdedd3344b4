#pragma once

#include <string_view>

#include "enable/values/error_code.h"
#include "enable/values/variant.h"

namespace enable {

// Format(value, format, firstDayOfWeek, firstWeekOfYear): a value as text by a format of the
// family, alike in every process locale ('.' decimal point, ',' thousands, '/' and ':' in
// dates, US month and day names):
// - no format: the value's own text (CStr); Null stays Null;
// - named formats: "General Number", "Currency", "Fixed", "Standard", "Percent", "Scientific",
//   "Yes/No", "True/False", "On/Off", "General Date", "Long Date", "Medium Date", "Short Date",
//   "Long Time", "Medium Time", "Short Time" (any case);
// - numbers: 0 and # digit places, '.', ',' between digit places for thousands and before the
//   point to divide by 1,000, %, E+ and E-, with up to four sections "positive;negative;zero;
//   null"; halves round away from zero on the value's decimal digits ("0.00" gives 2.68 for
//   2.675); text that is no number comes back unchanged;
// - dates: d to dddddd, w, ww, m to mmmm (minutes after h), q, y, yy, yyyy, h, hh, n, nn, s,
//   ss, ttttt, c, AM/PM, am/pm, A/P, a/p, AMPM; numbers are read as dates;
// - text: @ (a character or a blank), & (a character or nothing), < and > (small or capital
//   letters), ! (fill from the left);
// - "\x" and "quoted" text stand for themselves, as do characters without a meaning.
// firstDayOfWeek (1 Sunday to 7 Saturday) and firstWeekOfYear (1 January 1, 2 the first week
// of four days, 3 the first whole week) serve w and ww. Fails only as converting the value
// fails (an object, an array); result is a String or Null.
ErrorCode FormatExpression(const Variant& value, std::string_view format, int firstDayOfWeek,
                           int firstWeekOfYear, Variant& result);

}  // namespace enable
