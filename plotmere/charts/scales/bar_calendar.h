#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CDataSeries;

// A bar's time split into the calendar fields the time axis labels and grids
// count in; weekday 0 is Sunday.
struct CalendarFields {
    int32_t year = 0, month = 1, day = 1, hour = 0, minute = 0, weekday = 0;
};

// Times before 1970 (and the -1 of a bar without a date) split as 1970's start.
CalendarFields SplitCalendar(int32_t time);

// The calendar fields of a run of bars with the bars among them that start a
// unit of the time grid, and what they were split from: the visible range of
// a series. Whoever fills it compares the key first, so a change of the range,
// the series, its interval, its bar count or the dates at the ends refills it.
struct CBarCalendar {
    struct Key {
        const CDataSeries* series = nullptr;
        int32_t interval = 0;
        int32_t barCount = 0;
        int32_t first = 0;
        int32_t last = -1;
        int32_t firstTime = 0;
        int32_t lastTime = 0;
        bool operator==(const Key&) const = default;
    };

    // Bar must lie in key.first .. key.last.
    const CalendarFields& At(int32_t bar) const {
        return fields[static_cast<size_t>(bar - key.first)];
    }

    bool valid = false;
    Key key;
    std::vector<CalendarFields> fields;
    std::vector<int32_t> gridStarts;
};
