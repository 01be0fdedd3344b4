#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "services/kqocomm/codec/replies.h"
#include "services/kqocomm/market/market_data.h"

namespace kqocomm {

// History field ids clients ask for.
constexpr int32_t kFieldLastPrice = 1;
constexpr int32_t kFieldOpenPrice = 1366;
constexpr int32_t kFieldHighPrice = 1367;
constexpr int32_t kFieldLowPrice = 1368;
constexpr int32_t kFieldVolume = 1369;

// Periodicities of a full history request.
constexpr int32_t kPeriodDaily = 1;
constexpr int32_t kPeriodWeekly = 6;
constexpr int32_t kPeriodMonthly = 7;

// Daily bars folded into weeks (Monday to Sunday) or months, each dated by
// its last trading day; other periodicities keep the daily bars.
std::vector<DailyBar> FoldBars(std::span<const DailyBar> daily, int32_t periodicity);

// One security's runs of points, one per field in the requested order, of
// the newest maxPoints bars (all when maxPoints is 0 or less). Unknown field
// ids get an empty run.
HistorySecurity HistoryRuns(std::span<const DailyBar> bars, std::span<const int32_t> fieldIds,
                            int32_t maxPoints);

// One-minute bars folded into bars of minutesPerBar, aligned to local
// midnight (utcOffset: local minus UTC seconds); each bar is timed by its start.
std::vector<IntradayBar> FoldMinutes(std::span<const IntradayBar> minutes, int32_t minutesPerBar,
                                     int32_t utcOffset);

}  // namespace kqocomm
