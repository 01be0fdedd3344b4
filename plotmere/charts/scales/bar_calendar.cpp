/*
 * Splits a bar's time into calendar fields, taking the weekday from the day count.
 */
#include "plotmere/charts/scales/bar_calendar.h"

#include <algorithm>

#include "plotmere/core/time/time_value.h"

CalendarFields SplitCalendar(int32_t time) {
    CalendarFields f;
    int32_t second = 0;
    SplitTime(std::max(time, 0), &f.year, &f.month, &f.day, &f.hour, &f.minute, &second);
    // Day 0 was a Thursday, hence the 4.
    f.weekday = (std::max(time, 0) / 86400 + 4) % 7;
    return f;
}
