#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "services/market/market_types.h"

namespace market {

// The lengths of bar a daily history folds into.
enum class BarPeriod { Daily, Weekly, Monthly, Quarterly, Yearly };

// Daily bars (oldest first) folded into weeks (Monday to Sunday), months,
// quarters or years, each dated by its last trading day; Daily keeps the
// bars as they are.
std::vector<DailyBar> FoldBars(std::span<const DailyBar> daily, BarPeriod period);

// One-minute bars folded into bars of minutesPerBar, aligned to local
// midnight (utcOffset: local minus UTC seconds); each bar is timed by its start.
std::vector<IntradayBar> FoldMinutes(std::span<const IntradayBar> minutes, int32_t minutesPerBar,
                                     int32_t utcOffset);

}  // namespace market
