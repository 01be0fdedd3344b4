#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/base/system_time.h"
#include "zeb/bars/bar_clock.h"

// What a bar series asks the service for: the daily history (kqo_fullgethistory) of daily and
// longer intervals, the intraday time series (kqo_gettimeseriesx) of minute intervals.
namespace zeb {

// Key type and currency type of a daily history request, and the flags of an intraday one (bit 1
// asks for compact records, one field and value each), as the service expects them.
inline constexpr int kHistoryKeyType = 730;
inline constexpr int kHistoryCurrency = 1;
inline constexpr int kTimeSeriesFlags = 18;

struct DailyHistoryRequest {
    std::int64_t lookBackDays = 0;
    std::int32_t periodicity = 1;  // 1 daily, 6 weekly, 7 monthly
    std::string startDate;         // "YYYYMMDD"
    std::string endDate;
};

// The daily request for N bars of interval (daily, weekly, monthly; quarterly and yearly ask for
// days) as of now (a time value): monthly N * 31 days back, weekly N * 7, else N / 5 * 7 + 5. The
// start date is held at 1970-01-01; a negative N looks back no further than 0 bars would.
DailyHistoryRequest MakeDailyHistoryRequest(int interval, std::int32_t barCount, std::int32_t now);

struct IntradayHistoryRequest {
    std::int32_t barsPerDay = 1;    // D: bars of the interval in one session, at least 1
    std::int32_t daysNeeded = 0;    // E = ceil(N / D)
    std::int32_t weekdaysBack = 1;  // W = E + 1
    std::int64_t start = 0;         // seconds since 1970 (UTC)
    std::int64_t end = 0;
};

// The intraday request for N bars of `minutes` in session on the local date today: the range
// ends today at the session's end (hour and minute) and starts at the session's start on the
// weekday W weekdays back, counting back from the day before today. nullopt when the local
// times can't be converted.
std::optional<IntradayHistoryRequest> MakeIntradayHistoryRequest(int minutes, SessionWindow session,
                                                                 std::int32_t barCount,
                                                                 const platform::SystemTime& today);

}  // namespace zeb
