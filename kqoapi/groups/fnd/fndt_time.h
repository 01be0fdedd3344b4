#pragma once

#include <compare>
#include <cstdint>
#include <ostream>

#include "kqoapi/groups/fnd/fndt_datetimeinterval.h"

namespace OstraneLP {

// A time of day in milliseconds since midnight. 24:00:00.000 is the default and
// the only value with hour 24; arithmetic treats it as 00:00.
class fndt_Time {
public:
    static constexpr int HOURS_PER_DAY = 24;
    static constexpr int MINUTES_PER_HOUR = 60;
    static constexpr int SECONDS_PER_MINUTE = 60;
    static constexpr int MILLISECONDS_PER_SECOND = 1000;
    static constexpr int MILLISECONDS_PER_DAY = 86400000;

    constexpr fndt_Time() = default;
    // Checked as setTime.
    fndt_Time(int hour, int minute, int second = 0, int millisecond = 0);
    static constexpr fndt_Time fromMillisecondsFromMidnight(int milliseconds) {
        fndt_Time time;
        time.d_time = milliseconds;
        return time;
    }

    void setTime(int hour, int minute = 0, int second = 0, int millisecond = 0);
    void setHour(int hour);
    void setMinute(int minute);
    void setSecond(int second);
    void setMillisecond(int millisecond);

    // Each returns the whole days carried past midnight, negative backwards.
    int addHours(int hours);
    int addMinutes(int minutes);
    int addSeconds(int seconds);
    int addMilliseconds(int milliseconds);
    int addTime(int hours, int minutes, int seconds, int milliseconds);
    std::int64_t addInterval(const fndt_DatetimeInterval& interval);

    // Any of the four may be null.
    void getTime(int* hour, int* minute, int* second, int* millisecond) const;
    int hour() const { return d_time / 3600000; }
    int minute() const { return d_time / 60000 % MINUTES_PER_HOUR; }
    int second() const { return d_time / 1000 % SECONDS_PER_MINUTE; }
    int millisecond() const { return d_time % MILLISECONDS_PER_SECOND; }
    constexpr int millisecondsFromMidnight() const { return d_time; }

    constexpr auto operator<=>(const fndt_Time&) const = default;

    // Indentation, then "%02d:%02d:%02d.%03d"; flushes.
    std::ostream& print(std::ostream& stream, int level = 0, int spacesPerLevel = 4) const;

private:
    std::int64_t carry(std::int64_t days, std::int64_t milliseconds);

    int d_time = MILLISECONDS_PER_DAY;
};

std::ostream& operator<<(std::ostream& stream, const fndt_Time& time);

}  // namespace OstraneLP
