#pragma once

#include <cstdint>

namespace market {

// Dates as the wire has them (YYYYMMDD) and as day numbers since 1970-01-01.
int64_t DayNumber(int32_t yyyymmdd);
int32_t DateOfDay(int64_t dayNumber);
// 0 = Sunday.
int Weekday(int64_t dayNumber);

// A moment as the service's clock sees it: UTC seconds and the local
// wall-clock date and time of day that go with them.
struct LocalMoment {
    int64_t utcSeconds = 0;
    int32_t date = 19700101;
    int32_t secondsOfDay = 0;
    // Local minus UTC, in seconds.
    int32_t utcOffset = 0;
};

// Local wall-clock reading of a UTC time in the system's time zone.
LocalMoment ToLocalMoment(int64_t utcSeconds);

}  // namespace market
