#pragma once

namespace zeb {

// Bar interval codes: minutes when positive, else these.
enum IntervalCode {
    kDaily = -1,
    kWeekly = -2,
    kMonthly = -3,
    kQuarterly = -4,
    kYearly = -5,
};

// The interval a text names, by its first character: D, W, M, Q or Y in either case give the
// codes above ("weekly" is weekly); anything else is read as a leading decimal number as atoi
// reads it (blanks, a sign, digits; held at the int range instead of overflowing) and gives that
// many minutes when it is above 0, else 5. A null text gives 5.
int ParseIntervalText(const char* text);

}  // namespace zeb
