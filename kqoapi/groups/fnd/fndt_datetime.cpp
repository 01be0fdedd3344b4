/*
 * Does date-time arithmetic and printing by combining a date with a time of day. Addition lets the
 * time absorb the interval first and carries the days it returns into the date; subtracting an
 * interval reuses that path with the sign turned.
 */
#include "kqoapi/groups/fnd/fndt_datetime.h"

#include <cassert>
#include <cstdint>

#include "kqoapi/groups/fnd/fndimp_dateutil.h"
#include "kqoapi/groups/fnd/fndu_print.h"

namespace OstraneLP {
namespace {

// Maps the end-of-day value 24:00 to 0, so it does not add a whole day to a difference.
std::int64_t millisecondsOfDay(const fndt_Time& time) {
    const int value = time.millisecondsFromMidnight();
    return value == fndt_Time::MILLISECONDS_PER_DAY ? 0 : value;
}

}  // namespace

fndt_Datetime::fndt_Datetime(int year, int month, int day, int hour, int minute, int second,
                             int millisecond)
    : d_date(year, month, day), d_time(hour, minute, second, millisecond) {}

fndt_Datetime& fndt_Datetime::operator+=(const fndt_DatetimeInterval& interval) {
    const std::int64_t days = d_time.addInterval(interval);
    // Bounds the carry so that narrowing it to int loses nothing.
    assert(-fndimp_DateUtil::kMaxSerial <= days && days <= fndimp_DateUtil::kMaxSerial);
    d_date += static_cast<int>(days);
    return *this;
}

fndt_Datetime& fndt_Datetime::operator-=(const fndt_DatetimeInterval& interval) {
    return *this += -interval;
}

std::ostream& fndt_Datetime::print(std::ostream& stream, int level, int spacesPerLevel) const {
    fndu_Print::indent(stream, level, spacesPerLevel);
    d_date.print(stream, 0, -1);
    stream << '_';
    return d_time.print(stream, 0, -1);
}

fndt_Datetime operator+(fndt_Datetime datetime, const fndt_DatetimeInterval& interval) {
    return datetime += interval;
}

fndt_DatetimeInterval operator-(const fndt_Datetime& lhs, const fndt_Datetime& rhs) {
    // Held in 64 bits because 25 days of milliseconds already exceed a 32-bit int.
    const std::int64_t days = lhs.date() - rhs.date();
    // From 1 January 23:00 to 2 January 01:00: 86400000 + 3600000 - 82800000 = 7200000, two hours.
    return fndt_DatetimeInterval(days * fndt_Time::MILLISECONDS_PER_DAY +
                                 millisecondsOfDay(lhs.time()) - millisecondsOfDay(rhs.time()));
}

std::ostream& operator<<(std::ostream& stream, const fndt_Datetime& datetime) {
    return datetime.print(stream, 0, -1);
}

}  // namespace OstraneLP
