/*
 * Turns a security's bars into one run of dated values per requested field, after cutting the bars
 * to the newest maxPoints.
 */
#include "services/kqocomm/server/history_runs.h"

#include <optional>

namespace kqocomm {
namespace {

std::optional<double> FieldOf(const market::DailyBar& bar, int32_t fieldId) {
    switch (fieldId) {
        case kFieldOpenPrice:
            return bar.open;
        case kFieldHighPrice:
            return bar.high;
        case kFieldLowPrice:
            return bar.low;
        case kFieldLastPrice:
            return bar.close;
        case kFieldHistoryVolume:
            return static_cast<double>(bar.volume);
        default:
            return std::nullopt;
    }
}

}  // namespace

market::BarPeriod BarPeriodOf(int32_t periodicity) {
    if (periodicity == kPeriodWeekly) return market::BarPeriod::Weekly;
    if (periodicity == kPeriodMonthly) return market::BarPeriod::Monthly;
    return market::BarPeriod::Daily;
}

HistorySecurity HistoryRuns(std::span<const market::DailyBar> bars,
                            std::span<const int32_t> fieldIds, int32_t maxPoints) {
    // The cut comes before the loop over fields, so the known fields cover the same dates. Of 10
    // bars with maxPoints 3, the last 3 stay; 0 must skip the cut, or no bar would remain.
    if (maxPoints > 0 && bars.size() > static_cast<size_t>(maxPoints))
        bars = bars.last(static_cast<size_t>(maxPoints));
    HistorySecurity security;
    for (int32_t fieldId : fieldIds) {
        // The run is added before the field is known to exist, so fields[i] belongs to fieldIds[i]
        // even when it stays empty.
        std::vector<DatedValue>& run = security.fields.emplace_back();
        for (const market::DailyBar& bar : bars)
            if (const auto value = FieldOf(bar, fieldId)) run.push_back({bar.date, *value});
    }
    return security;
}

}  // namespace kqocomm
