#pragma once

#include <ostream>

#include "kqoapi/groups/fnd/fndt_date.h"
#include "kqoapi/groups/fnd/fndt_datetimeinterval.h"
#include "kqoapi/groups/fnd/fndt_time.h"

namespace OstraneLP {

// A date and a time of day.
class fndt_Datetime {
public:
    constexpr fndt_Datetime() = default;
    constexpr fndt_Datetime(const fndt_Date& date, const fndt_Time& time)
        : d_date(date), d_time(time) {}
    // Both parts are checked: the date must exist and the time fields must be
    // in range as for fndt_Time::setTime (a wrapped millisecond count would
    // silently move the value to another day).
    fndt_Datetime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                  int millisecond = 0);

    constexpr const fndt_Date& date() const { return d_date; }
    constexpr const fndt_Time& time() const { return d_time; }
    void setDate(const fndt_Date& date) { d_date = date; }
    void setTime(const fndt_Time& time) { d_time = time; }

    // 24:00 counts as 00:00 of the same date.
    fndt_Datetime& operator+=(const fndt_DatetimeInterval& interval);
    fndt_Datetime& operator-=(const fndt_DatetimeInterval& interval);

    constexpr bool operator==(const fndt_Datetime&) const = default;

    // Indentation, then date and time as in 01JAN1970_00:00:00.000; flushes.
    std::ostream& print(std::ostream& stream, int level = 0, int spacesPerLevel = 4) const;

private:
    fndt_Date d_date;
    fndt_Time d_time;
};

fndt_Datetime operator+(fndt_Datetime datetime, const fndt_DatetimeInterval& interval);
// 24:00 counts as 00:00 of its date.
fndt_DatetimeInterval operator-(const fndt_Datetime& lhs, const fndt_Datetime& rhs);

std::ostream& operator<<(std::ostream& stream, const fndt_Datetime& datetime);

}  // namespace OstraneLP
