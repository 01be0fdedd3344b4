#pragma once

#include <cstdint>

// The calendar of a bar series: its session window, and where the bar after a given one starts.
// Times are time values (time_value.h), taken in 64 bits so that no step can overflow.
namespace zeb {

inline constexpr std::int64_t kSecondsPerDay = 86400;
// A bar time past every time value: a trade never reaches it.
inline constexpr std::int64_t kNever = INT64_MAX;

// Sunday 0 .. Saturday 6; 1970-01-01 was a Thursday.
int Weekday(std::int64_t time);
// 00:00 of the day of time.
std::int64_t DayStart(std::int64_t time);

// The part of the day a series trades, in seconds after midnight: start < end within one day,
// end < start across midnight.
struct SessionWindow {
    std::int32_t start = 0;
    std::int32_t end = 86400;

    // Equal times mean the whole day (0 to 86400); times outside 0 to 86400 are held at its edges.
    static SessionWindow Of(std::int32_t start, std::int32_t end);

    // Whether a time of day (seconds after midnight) lies in the session.
    bool Contains(std::int32_t secondOfDay) const;
    bool AcrossMidnight() const { return end < start; }
};

// How a series' bars follow one another: its interval code (minutes when positive; -1 daily,
// -2 weekly, -3 monthly, quarterly and yearly as daily) and its session.
struct BarCalendar {
    int interval = -1;
    SessionWindow session;

    // The start of the bar after the one starting at b, for a trade at t: always later than b
    // (kNever when that lies past the time base).
    // - Monthly: 00:00 of the first day of the next month.
    // - Weekly: 00:00 of the Monday after b's week (Monday to Sunday).
    // - Daily: the next trading day (Monday after a Friday or Saturday), or 00:00 of t's day when
    //   that is later: days without trades leave no bars.
    // - Minutes: b plus the interval, unless that leaves the session: then the start of the
    //   session t trades in (after b's), which for a session within one day is the next trading
    //   day's when t trades on the day b's session closed; for one across midnight a trade after
    //   midnight belongs to the session begun the evening before.
    std::int64_t NextBarTime(std::int64_t b, std::int64_t t) const;
};

}  // namespace zeb
