#pragma once

#include <cstdint>
#include <span>

#include "services/kqocomm/codec/field_ids.h"
#include "services/kqocomm/codec/history_replies.h"
#include "services/market/bar_folding.h"
#include "services/market/market_types.h"

namespace kqocomm {

// Periodicities of a full history request.
constexpr int32_t kPeriodDaily = 1;
constexpr int32_t kPeriodWeekly = 6;
constexpr int32_t kPeriodMonthly = 7;

// The bars a periodicity asks for: weeks, months, else days.
market::BarPeriod BarPeriodOf(int32_t periodicity);

// One security's runs of points, one per field in the requested order, of
// the newest maxPoints bars (all when maxPoints is 0 or less). Unknown field
// ids get an empty run.
HistorySecurity HistoryRuns(std::span<const market::DailyBar> bars,
                            std::span<const int32_t> fieldIds, int32_t maxPoints);

}  // namespace kqocomm
