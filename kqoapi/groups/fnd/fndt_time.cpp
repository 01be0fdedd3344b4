/*
 * Keeps a time of day as one count of milliseconds since midnight and derives the fields from it.
 * The constructor and the setters build the count through setTime, where the ranges are asserted.
 * The add methods split their input into whole days and a remainder shorter than a day per unit,
 * then hand both to carry, which wraps the stored time and returns the days passed. A caller that
 * also keeps a date must add that return value to it, or the date falls behind.
 */
#include "kqoapi/groups/fnd/fndt_time.h"

#include <cassert>
#include <cstdio>

#include "kqoapi/groups/fnd/fndu_print.h"

namespace OstraneLP {
namespace {

constexpr int kMillisecondsPerHour = 3600000;
constexpr int kMillisecondsPerMinute = 60000;

// Rounds down where C++ division rounds towards zero, for a positive divisor. For -1 and 86400000
// the quotient is 0 and the remainder -1, so the result is -1, the previous day.
std::int64_t floorDivide(std::int64_t value, std::int64_t divisor) {
    const std::int64_t quotient = value / divisor;
    return value % divisor < 0 ? quotient - 1 : quotient;
}

}  // namespace

fndt_Time::fndt_Time(int hour, int minute, int second, int millisecond) {
    setTime(hour, minute, second, millisecond);
}

void fndt_Time::setTime(int hour, int minute, int second, int millisecond) {
    assert(0 <= hour);
    assert(hour <= HOURS_PER_DAY);
    assert(0 <= minute);
    assert(minute < MINUTES_PER_HOUR);
    assert(0 <= second);
    assert(second < SECONDS_PER_MINUTE);
    assert(0 <= millisecond);
    assert(millisecond < MILLISECONDS_PER_SECOND);
    // Hour 24 passes only with the other fields at zero, which keeps the count within 86400000.
    assert(hour < HOURS_PER_DAY || (0 == minute && 0 == second && 0 == millisecond));
    d_time = ((hour * 3600 + minute * 60 + second) * 1000) + millisecond;
    assert(0 <= d_time);
    assert(d_time <= MILLISECONDS_PER_DAY);
}

void fndt_Time::setHour(int hour) {
    // The other fields are dropped, since keeping 30 minutes would ask setTime for 24:30.
    if (hour == HOURS_PER_DAY) {
        setTime(HOURS_PER_DAY);
        return;
    }
    setTime(hour, minute(), second(), millisecond());
}

// From 24:00 the other fields read 0, so these give 00:00 with the new field.
void fndt_Time::setMinute(int minute) {
    // At 24:00 hour() reads 24, which setTime rejects beside a nonzero minute.
    setTime(d_time == MILLISECONDS_PER_DAY ? 0 : hour(), minute, second(), millisecond());
}

void fndt_Time::setSecond(int second) {
    setTime(d_time == MILLISECONDS_PER_DAY ? 0 : hour(), minute(), second, millisecond());
}

void fndt_Time::setMillisecond(int millisecond) {
    setTime(d_time == MILLISECONDS_PER_DAY ? 0 : hour(), minute(), second(), millisecond);
}

// Adding 2 hours to 23:00 sums to 90000000, so one day is carried and 3600000 (01:00) stays.
// Taking 2 hours from 01:00 sums to -3600000, which carries -1 day and leaves 23:00. The result is
// below 24:00 even when the sum is exactly one day.
std::int64_t fndt_Time::carry(std::int64_t days, std::int64_t milliseconds) {
    const std::int64_t start = d_time == MILLISECONDS_PER_DAY ? 0 : d_time;
    const std::int64_t sum = start + milliseconds;
    const std::int64_t extraDays = floorDivide(sum, MILLISECONDS_PER_DAY);
    d_time = static_cast<int>(sum - extraDays * MILLISECONDS_PER_DAY);
    assert(0 <= d_time);
    assert(d_time < MILLISECONDS_PER_DAY);
    return days + extraDays;
}

int fndt_Time::addHours(int hours) {
    return static_cast<int>(
        carry(hours / HOURS_PER_DAY, std::int64_t{hours % HOURS_PER_DAY} * kMillisecondsPerHour));
}

int fndt_Time::addMinutes(int minutes) {
    return addTime(0, minutes, 0, 0);
}

int fndt_Time::addSeconds(int seconds) {
    return addTime(0, 0, seconds, 0);
}

int fndt_Time::addMilliseconds(int milliseconds) {
    return addTime(0, 0, 0, milliseconds);
}

int fndt_Time::addTime(int hours, int minutes, int seconds, int milliseconds) {
    constexpr int kMinutesPerDay = 1440;
    constexpr int kSecondsPerDay = 86400;
    // Removing whole days per unit first keeps the products small. Remainders keep their sign, so
    // mixed signs cancel in rest: 25 hours and -90 minutes give 1 day and -30 minutes, and from
    // 00:10 carry returns 0 with 23:40 stored.
    const std::int64_t days = std::int64_t{hours / HOURS_PER_DAY} + minutes / kMinutesPerDay +
                              seconds / kSecondsPerDay + milliseconds / MILLISECONDS_PER_DAY;
    const std::int64_t rest = std::int64_t{hours % HOURS_PER_DAY} * kMillisecondsPerHour +
                              std::int64_t{minutes % kMinutesPerDay} * kMillisecondsPerMinute +
                              std::int64_t{seconds % kSecondsPerDay} * MILLISECONDS_PER_SECOND +
                              milliseconds % MILLISECONDS_PER_DAY;
    return static_cast<int>(carry(days, rest));
}

std::int64_t fndt_Time::addInterval(const fndt_DatetimeInterval& interval) {
    const std::int64_t total = interval.totalMilliseconds();
    // The day count stays 64 bits wide here, while addTime narrows it to int.
    return carry(total / MILLISECONDS_PER_DAY, total % MILLISECONDS_PER_DAY);
}

void fndt_Time::getTime(int* hour, int* minute, int* second, int* millisecond) const {
    if (hour != nullptr) *hour = this->hour();
    if (minute != nullptr) *minute = this->minute();
    if (second != nullptr) *second = this->second();
    if (millisecond != nullptr) *millisecond = this->millisecond();
}

std::ostream& fndt_Time::print(std::ostream& stream, int level, int spacesPerLevel) const {
    fndu_Print::indent(stream, level, spacesPerLevel);
    char text[24];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", hour(), minute(), second(),
                  millisecond());
    return stream << text << std::flush;
}

std::ostream& operator<<(std::ostream& stream, const fndt_Time& time) {
    // Level 0 makes the indentation empty whatever the step.
    return time.print(stream, 0, -1);
}

}  // namespace OstraneLP
