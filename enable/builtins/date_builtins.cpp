/*
 * Implements the date and time functions over OLE date values. Calculations convert a date to a
 * straight line of days with DateToLinear, work there with floor and plain sums, and return
 * through LinearToDate, because OLE dates before day 0 can't be added to or floored directly.
 * PartsOf supplies calendar fields and handles Null, and DateFromLinear checks the range of
 * computed dates. DateAdd, DateDiff and DatePart share one set of interval names, and months are
 * counted through NormalMonth.
 */
#include <cmath>

#include "enable/builtins/builtin_support.h"
#include "enable/text/cp1252.h"
#include "enable/values/coercion.h"
#include "enable/values/number_text.h"
#include "enable/values/ole_date.h"

namespace enable::builtins {

namespace {

// Division rounding down, where C++ rounds towards zero: -1 by 12 gives -1 and not 0. Months
// before a year's January and days before day 0 need this to land in the right period.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

// The host's clock as a date value with its milliseconds.
double NowWithMilliseconds(BuiltinContext& context) {
    const platform::SystemTime now = context.Host().Now();
    // A clock reading that is no valid date gives date value 0 instead of an error, so the
    // functions built on it always succeed.
    if (!IsValidDate(now.year, now.month, now.day)) return 0;
    const int seconds = (now.hour * 60 + now.minute) * 60 + now.second;
    return DateValue(DaysSinceDateEpoch(now.year, now.month, now.day), seconds) +
           now.milliseconds / 86400000.0;
}

// Leaves the milliseconds out, so Now, Date and Time work in whole seconds; Timer takes the finer
// reading.
double NowSeconds(BuiltinContext& context) {
    const platform::SystemTime now = context.Host().Now();
    if (!IsValidDate(now.year, now.month, now.day)) return 0;
    return DateValue(DaysSinceDateEpoch(now.year, now.month, now.day),
                     (now.hour * 60 + now.minute) * 60 + now.second);
}

ErrorCode Now(BuiltinContext& context, std::span<const Variant>, Variant& result) {
    result = Variant::Date(NowSeconds(context));
    return ErrorCode::None;
}

ErrorCode Today(BuiltinContext& context, std::span<const Variant>, Variant& result) {
    // An OLE fraction counts forwards even on a negative day: -1.25 is 06:00 on day -1. On the
    // straight line that is -0.75, whose floor is -1, the right day; flooring -1.25 itself would
    // give -2.
    result = Variant::Date(LinearToDate(std::floor(DateToLinear(NowSeconds(context)))));
    return ErrorCode::None;
}

ErrorCode TimeOfDay(BuiltinContext& context, std::span<const Variant>, Variant& result) {
    const double linear = DateToLinear(NowSeconds(context));
    result = Variant::Date(linear - std::floor(linear));
    return ErrorCode::None;
}

ErrorCode Timer(BuiltinContext& context, std::span<const Variant>, Variant& result) {
    const double linear = DateToLinear(NowWithMilliseconds(context));
    // The fraction of the day times 86400 gives seconds since midnight: 06:00 is 0.25, thus 21600.
    result = Variant::Single(static_cast<float>((linear - std::floor(linear)) * 86400.0));
    return ErrorCode::None;
}

// A date argument split into parts; false with result Null for a Null one.
bool PartsOf(const Variant& argument, DateParts& parts, ErrorCode& error, Variant& result) {
    error = ErrorCode::None;
    // For Null the function returns false while error stays None. Callers then return error as it
    // is, which reports success with the Null already in result.
    if (argument.IsNull()) {
        result = Variant::Null();
        return false;
    }
    double date = 0;
    error = ToDate(argument, date);
    if (error != ErrorCode::None) return false;
    const auto split = SplitDate(date);
    if (!split) {
        error = ErrorCode::InvalidProcedureCall;
        return false;
    }
    parts = *split;
    return true;
}

// The field is chosen at compile time by a member pointer, so Year, Month, Day, Hour, Minute and
// Second share this body.
template <int DateParts::*Part>
ErrorCode DatePartOf(BuiltinContext&, std::span<const Variant> a, Variant& result) {
    DateParts parts;
    ErrorCode error = ErrorCode::None;
    if (!PartsOf(Arguments(a)[0], parts, error, result)) return error;
    result = Variant::Integer(static_cast<std::int16_t>(parts.*Part));
    return ErrorCode::None;
}

// The first-day-of-week argument: 1 Sunday to 7 Saturday, 0 (the system's) and none meaning
// Sunday.
ErrorCode FirstDayArgument(const Arguments& arguments, std::size_t i, int& first) {
    first = 1;
    if (!arguments.Given(i)) return ErrorCode::None;
    std::int32_t value = 0;
    if (const ErrorCode e = ToLong(arguments[i], value); e != ErrorCode::None) return e;
    // Tested before 0 is mapped to Sunday, so 0 passes and 8 or -1 fails.
    if (value < 0 || value > 7) return ErrorCode::InvalidProcedureCall;
    first = value == 0 ? 1 : value;
    return ErrorCode::None;
}

ErrorCode Weekday(BuiltinContext&, std::span<const Variant> a, Variant& result) {
    const Arguments arguments(a);
    int first = 1;
    // The first day is checked before the date, so a wrong one is an error even when the date is
    // Null.
    if (const ErrorCode e = FirstDayArgument(arguments, 1, first); e != ErrorCode::None) return e;
    DateParts parts;
    ErrorCode error = ErrorCode::None;
    if (!PartsOf(arguments[0], parts, error, result)) return error;
    result = Variant::Integer(static_cast<std::int16_t>(WeekdayFrom(parts.weekday, first)));
    return ErrorCode::None;
}

// A date value from a day number and seconds on the straight line of DateToLinear;
// InvalidProcedureCall outside the years 100 to 9999.
ErrorCode DateFromLinear(double linear, Variant& result) {
    // Written as a negated range so that a NaN, for which both comparisons are false, is refused
    // too. The upper bound is exclusive.
    if (!(linear >= kFirstDateValue && linear < kEndDateValue)) {
        return ErrorCode::InvalidProcedureCall;
    }
    result = Variant::Date(LinearToDate(linear));
    return ErrorCode::None;
}

// A month counted on from January of year (month 13 is January of the next year);
// InvalidProcedureCall when it falls outside the years 100 to 9999.
ErrorCode NormalMonth(std::int64_t year, std::int64_t month, int& y, int& m) {
    // Months are numbered through from year 0. Month 14 of 2024 is 24288 + 13 = 24301, which
    // splits into year 2025 and month 2. Month 0 of 2024 is 24287, and rounding down makes that
    // December 2023.
    const std::int64_t months = year * 12 + (month - 1);
    const std::int64_t whole = FloorDiv(months, 12);
    if (whole < kFirstDateYear || whole > kLastDateYear) return ErrorCode::InvalidProcedureCall;
    y = static_cast<int>(whole);
    m = static_cast<int>(months - whole * 12 + 1);
    return ErrorCode::None;
}

// The day number of a day counted on from the first of a month as NormalMonth counts it.
ErrorCode SerialDay(std::int64_t year, std::int64_t month, std::int64_t day, double& days) {
    int y = 0;
    int m = 0;
    if (const ErrorCode e = NormalMonth(year, month, y, m); e != ErrorCode::None) return e;
    // The day is not limited to the month's length: day 0 of March 2024 is one before 1 March, so
    // 29 February, and day 32 of January is 1 February. DateFromLinear checks the range
    // afterwards.
    days = DaysSinceDateEpoch(y, m, 1) + static_cast<double>(day - 1);
    return ErrorCode::None;
}

ErrorCode DateSerial(BuiltinContext&, std::span<const Variant> a, Variant& result) {
    const Arguments arguments(a);
    std::int16_t parts[3] = {0, 0, 0};
    for (std::size_t i = 0; i < 3; ++i) {
        if (const ErrorCode e = ToInteger(arguments[i], parts[i]); e != ErrorCode::None) return e;
    }
    std::int64_t year = parts[0];
    // Two-digit years are placed in a window: 0 to 29 become 2000 to 2029, and 30 to 99 become
    // 1930 to 1999. Negative years stay as they are.
    if (year >= 0 && year <= 29) year += 2000;
    if (year >= 30 && year <= 99) year += 1900;
    double days = 0;
    if (const ErrorCode e = SerialDay(year, parts[1], parts[2], days); e != ErrorCode::None)
        return e;
    return DateFromLinear(days, result);
}

ErrorCode TimeSerial(BuiltinContext&, std::span<const Variant> a, Variant& result) {
    const Arguments arguments(a);
    std::int16_t parts[3] = {0, 0, 0};
    for (std::size_t i = 0; i < 3; ++i) {
        if (const ErrorCode e = ToInteger(arguments[i], parts[i]); e != ErrorCode::None) return e;
    }
    // Parts may be negative or exceed their usual range, since only the sum counts: 6 hours and
    // -15 minutes are 20700 seconds, or 05:45. A sum of -6 hours is -0.25 on the line, meaning
    // 18:00 on day -1.
    const std::int64_t seconds = std::int64_t{parts[0]} * 3600 + parts[1] * 60 + parts[2];
    return DateFromLinear(static_cast<double>(seconds) / 86400.0, result);
}

// DateValue and TimeValue: the day or the time of a date or a date's text.
template <bool Day>
ErrorCode DayOrTime(BuiltinContext&, std::span<const Variant> a, Variant& result) {
    double date = 0;
    if (const ErrorCode e = ToDate(Arguments(a)[0], date); e != ErrorCode::None) return e;
    const double linear = DateToLinear(date);
    const double whole = std::floor(linear);
    // The time part needs no way back through LinearToDate, because from 0 up to 1 the line and
    // the OLE value are the same.
    result = Variant::Date(Day ? LinearToDate(whole) : linear - whole);
    return ErrorCode::None;
}

// Year to Month follow the calendar; the others have a fixed length. DayOfYear, Day and Weekday
// mean the same to DateAdd, but DateDiff and DatePart treat Weekday apart.
enum class Interval { Year, Quarter, Month, DayOfYear, Day, Weekday, Week, Hour, Minute, Second };

ErrorCode IntervalArgument(const Variant& argument, Interval& interval) {
    std::string text;
    if (const ErrorCode e = ToText(argument, text); e != ErrorCode::None) return e;
    static constexpr std::pair<std::string_view, Interval> kNames[] = {
        {"yyyy", Interval::Year},   {"q", Interval::Quarter}, {"m", Interval::Month},
        {"y", Interval::DayOfYear}, {"d", Interval::Day},     {"w", Interval::Weekday},
        {"ww", Interval::Week},     {"h", Interval::Hour},    {"n", Interval::Minute},
        {"s", Interval::Second},
    };
    // Whole names are compared, so "y" and "yyyy" or "w" and "ww" can't be confused. Case doesn't
    // count: "M" is months too, and minutes are "n".
    for (const auto& [name, value] : kNames) {
        if (EqualsNoCase(text, name)) {
            interval = value;
            return ErrorCode::None;
        }
    }
    return ErrorCode::InvalidProcedureCall;
}

// Whole seconds on the straight line (rounded as SplitDate rounds).
std::int64_t LinearSeconds(double date) {
    // A time of day is seldom exact in binary: 10:00 could come out a hair below 36000 seconds,
    // and cutting it off would put it in the hour before.
    return std::llround(DateToLinear(date) * 86400.0);
}

// Weeks counted from a fixed day, each starting on firstDay (1899-12-30, day 0, was a Saturday).
std::int64_t WeekIndex(std::int64_t day, int firstDay) {
    // With Sunday first (1), day 0, a Saturday, gives 6 / 7 = 0 and day 1 gives 7 / 7 = 1, so the
    // index steps on Sunday. With Saturday first (7) the shift is 0 and it steps on day 0.
    return FloorDiv(day - (firstDay - 7), 7);
}

ErrorCode DateAdd(BuiltinContext&, std::span<const Variant> a, Variant& result) {
    const Arguments arguments(a);
    Interval interval = Interval::Day;
    if (const ErrorCode e = IntervalArgument(arguments[0], interval); e != ErrorCode::None)
        return e;
    double number = 0;
    if (const ErrorCode e = ToDouble(arguments[1], number); e != ErrorCode::None) return e;
    // Fractions of an interval are not added: 2.5 becomes 2 and 3.5 becomes 4, halves going to the
    // even number.
    number = RoundHalfEven(number);
    // Refuses NaN as well, and keeps both the cast and the products below within 64 bits; the
    // largest, weeks in seconds, stays under 10 to the 15th.
    if (!(std::fabs(number) < 1e9)) return ErrorCode::InvalidProcedureCall;
    const auto n = static_cast<std::int64_t>(number);
    DateParts parts;
    ErrorCode error = ErrorCode::None;
    if (!PartsOf(arguments[2], parts, error, result)) return error;
    double date = 0;
    // The error can be ignored because PartsOf has just converted the same argument successfully.
    // This must therefore stay after that call.
    ToDate(arguments[2], date);
    const double linear = DateToLinear(date);
    // Kept aside for the month branch, which computes a new day from the calendar and then puts
    // the time back on.
    const double timeOfDay = linear - std::floor(linear);
    std::int64_t months = 0;
    std::int64_t seconds = 0;
    switch (interval) {
        case Interval::Year:
            months = n * 12;
            break;
        case Interval::Quarter:
            months = n * 3;
            break;
        case Interval::Month:
            months = n;
            break;
        case Interval::Week:
            seconds = n * 7 * 86400;
            break;
        case Interval::Hour:
            seconds = n * 3600;
            break;
        case Interval::Minute:
            seconds = n * 60;
            break;
        case Interval::Second:
            seconds = n;
            break;
        default:  // y, d, w: days
            seconds = n * 86400;
            break;
    }
    // A count of 0 years, quarters or months skips this branch as well and reaches the last line
    // with 0 seconds, which leaves the date as it was.
    if (months != 0) {
        int y = 0;
        int m = 0;
        if (const ErrorCode e = NormalMonth(parts.year, parts.month + months, y, m);
            e != ErrorCode::None) {
            return e;
        }
        // The day is cut to the target month's length, so 31 January 2023 plus one month is 28
        // February and doesn't spill into March.
        const int day = std::min(parts.day, DaysInMonth(y, m));
        return DateFromLinear(DaysSinceDateEpoch(y, m, day) + timeOfDay, result);
    }
    // Intervals of fixed length are added as a fraction of a day, so 23:00 plus 2 hours carries
    // over midnight without special handling.
    return DateFromLinear(linear + static_cast<double>(seconds) / 86400.0, result);
}

ErrorCode DateDiff(BuiltinContext&, std::span<const Variant> a, Variant& result) {
    const Arguments arguments(a);
    Interval interval = Interval::Day;
    if (const ErrorCode e = IntervalArgument(arguments[0], interval); e != ErrorCode::None)
        return e;
    int first = 1;
    if (const ErrorCode e = FirstDayArgument(arguments, 3, first); e != ErrorCode::None) return e;
    DateParts p;
    DateParts q;
    ErrorCode error = ErrorCode::None;
    // Both dates are tested before either is converted, so a Null in one gives Null even if the
    // other is no date. A wrong interval or first day has already failed by then.
    if (arguments[1].IsNull() || arguments[2].IsNull()) {
        result = Variant::Null();
        return ErrorCode::None;
    }
    if (!PartsOf(arguments[1], p, error, result)) return error;
    if (!PartsOf(arguments[2], q, error, result)) return error;
    double d1 = 0;
    double d2 = 0;
    ToDate(arguments[1], d1);
    ToDate(arguments[2], d2);
    const std::int64_t s1 = LinearSeconds(d1);
    const std::int64_t s2 = LinearSeconds(d2);
    // Days come from the rounded seconds and not from the raw dates, so that day, hour and minute
    // counts agree about a time close to midnight.
    const std::int64_t day1 = FloorDiv(s1, 86400);
    const std::int64_t day2 = FloorDiv(s2, 86400);
    std::int64_t difference = 0;
    switch (interval) {
        case Interval::Year:
            // Counts changes of the calendar year and not full years: 31 December 2023 to 1
            // January 2024 gives 1. Quarter and month work alike on running numbers.
            difference = q.year - p.year;
            break;
        case Interval::Quarter:
            // March 2024 has the number 2024 * 4 + 0 and April 2024 * 4 + 1, so going from one to
            // the other counts one quarter.
            difference = (q.year * 4 + (q.month - 1) / 3) - (p.year * 4 + (p.month - 1) / 3);
            break;
        case Interval::Month:
            difference = (q.year * 12 + q.month) - (p.year * 12 + p.month);
            break;
        case Interval::Weekday:
            // Full spans of seven days, whatever day they start on, cut towards zero: 13 days give
            // 1 and -13 give -1.
            difference = (day2 - day1) / 7;
            break;
        case Interval::Week:
            // Counts the week starts passed, so a Saturday to the next day gives 1 when weeks
            // begin on Sunday, though "w" gives 0 for the same dates.
            difference = WeekIndex(day2, first) - WeekIndex(day1, first);
            break;
        case Interval::Hour:
            // Counts the full hours passed on the clock: 10:59 to 11:01 gives 1. Rounding down
            // keeps this true for times before day 0.
            difference = FloorDiv(s2, 3600) - FloorDiv(s1, 3600);
            break;
        case Interval::Minute:
            difference = FloorDiv(s2, 60) - FloorDiv(s1, 60);
            break;
        case Interval::Second:
            difference = s2 - s1;
            break;
        default:  // y, d
            difference = day2 - day1;
            break;
    }
    // Seconds can get here easily, as a Long holds only about 68 years of them.
    if (difference < INT32_MIN || difference > INT32_MAX) return ErrorCode::Overflow;
    result = Variant::Long(static_cast<std::int32_t>(difference));
    return ErrorCode::None;
}

ErrorCode DatePart(BuiltinContext&, std::span<const Variant> a, Variant& result) {
    const Arguments arguments(a);
    Interval interval = Interval::Day;
    if (const ErrorCode e = IntervalArgument(arguments[0], interval); e != ErrorCode::None)
        return e;
    int first = 1;
    if (const ErrorCode e = FirstDayArgument(arguments, 2, first); e != ErrorCode::None) return e;
    std::int32_t firstWeek = 1;
    if (arguments.Given(3)) {
        if (const ErrorCode e = ToLong(arguments[3], firstWeek); e != ErrorCode::None) return e;
        // Accepts 0 to 3; the week case below treats 0 like 1, the value used when the argument is
        // left out.
        if (firstWeek < 0 || firstWeek > 3) return ErrorCode::InvalidProcedureCall;
    }
    DateParts parts;
    ErrorCode error = ErrorCode::None;
    if (!PartsOf(arguments[1], parts, error, result)) return error;
    std::int64_t value = 0;
    switch (interval) {
        case Interval::Year:
            value = parts.year;
            break;
        case Interval::Quarter:
            // May gives (5 - 1) / 3 + 1 = 2, the second quarter.
            value = (parts.month - 1) / 3 + 1;
            break;
        case Interval::Month:
            value = parts.month;
            break;
        case Interval::DayOfYear:
            value = parts.dayOfYear;
            break;
        case Interval::Day:
            value = parts.day;
            break;
        case Interval::Weekday:
            value = WeekdayFrom(parts.weekday, first);
            break;
        case Interval::Week:
            value = WeekOfYear(parts, first, firstWeek == 0 ? 1 : firstWeek);
            break;
        case Interval::Hour:
            value = parts.hour;
            break;
        case Interval::Minute:
            value = parts.minute;
            break;
        case Interval::Second:
            value = parts.second;
            break;
    }
    result = Variant::Integer(static_cast<std::int16_t>(value));
    return ErrorCode::None;
}

// Each entry gives the script name, the function, the smallest and largest argument count, and
// whether a "$" form exists. CallBuiltin enforces the counts, so the functions read their required
// arguments without testing for them. Order here is free, since the joint table is sorted.
constexpr Builtin kDate[] = {
    {"Now", Now, 0, 0, false},
    {"Date", Today, 0, 0, false},
    {"Time", TimeOfDay, 0, 0, false},
    {"Timer", Timer, 0, 0, false},
    {"Year", DatePartOf<&DateParts::year>, 1, 1, false},
    {"Month", DatePartOf<&DateParts::month>, 1, 1, false},
    {"Day", DatePartOf<&DateParts::day>, 1, 1, false},
    {"Weekday", Weekday, 1, 2, false},
    {"Hour", DatePartOf<&DateParts::hour>, 1, 1, false},
    {"Minute", DatePartOf<&DateParts::minute>, 1, 1, false},
    {"Second", DatePartOf<&DateParts::second>, 1, 1, false},
    {"DateSerial", DateSerial, 3, 3, false},
    {"TimeSerial", TimeSerial, 3, 3, false},
    {"DateValue", DayOrTime<true>, 1, 1, false},
    {"TimeValue", DayOrTime<false>, 1, 1, false},
    {"DateAdd", DateAdd, 3, 3, false},
    {"DateDiff", DateDiff, 3, 5, false},
    {"DatePart", DatePart, 2, 4, false},
};

}  // namespace

// The span views a constant array that lasts as long as the program, so it can be copied from at
// any time.
std::span<const Builtin> DateBuiltins() {
    return kDate;
}

}  // namespace enable::builtins
