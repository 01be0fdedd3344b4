/*
 * Folds daily and minute bars into longer ones and lays daily bars out as runs of dated values,
 * one run per field. Both folds make a single pass: each bar gets a period key and is merged into
 * the last output bar while that key stays the same. Input must therefore be in time order, or a
 * period would be split into several bars.
 */
#include "services/kqocomm/market/bar_queries.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "services/kqocomm/market/calendar.h"

namespace kqocomm {
namespace {

// A key need only be equal within a period and differ between periods: monthly, 20240315 gives
// 202403. A periodicity that is neither monthly nor weekly counts as daily.
int64_t PeriodKey(int32_t date, int32_t periodicity) {
    if (periodicity == kPeriodMonthly) return date / 100;
    if (periodicity != kPeriodWeekly) return date;
    const int64_t day = DayNumber(date);
    return day - (Weekday(day) + 6) % 7;  // the Monday of its week
}

std::optional<double> FieldOf(const DailyBar& bar, int32_t fieldId) {
    switch (fieldId) {
        case kFieldOpenPrice:
            return bar.open;
        case kFieldHighPrice:
            return bar.high;
        case kFieldLowPrice:
            return bar.low;
        case kFieldLastPrice:
            return bar.close;
        case kFieldVolume:
            return static_cast<double>(bar.volume);
        default:
            return std::nullopt;
    }
}

// Volumes of a replay file can be anything; a sum stops at the largest
// value instead of overflowing.
int64_t AddVolumes(int64_t a, int64_t b) {
    int64_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    // A sum overflows only when both numbers have the same sign, so the sign of b tells which end
    // was passed.
    return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

// The open and the start time stay those of the first bar folded in.
template <typename Bar>
void Merge(Bar& into, const Bar& bar) {
    into.high = std::max(into.high, bar.high);
    into.low = std::min(into.low, bar.low);
    // The latest bar sets the close, so bars have to be merged oldest first.
    into.close = bar.close;
    into.volume = AddVolumes(into.volume, bar.volume);
}

}  // namespace

std::vector<DailyBar> FoldBars(std::span<const DailyBar> daily, int32_t periodicity) {
    std::vector<DailyBar> folded;
    int64_t key = 0;
    for (const DailyBar& bar : daily) {
        const int64_t barKey = PeriodKey(bar.date, periodicity);
        if (!folded.empty() && barKey == key) {
            Merge(folded.back(), bar);
            // A folded bar is dated by its last day, whereas FoldMinutes stamps a bar with its
            // start.
            folded.back().date = bar.date;
            continue;
        }
        folded.push_back(bar);
        key = barKey;
    }
    return folded;
}

HistorySecurity HistoryRuns(std::span<const DailyBar> bars, std::span<const int32_t> fieldIds,
                            int32_t maxPoints) {
    // Zero or less means no limit; otherwise the bars at the end, the latest ones, are kept.
    if (maxPoints > 0 && bars.size() > static_cast<size_t>(maxPoints))
        bars = bars.last(static_cast<size_t>(maxPoints));
    HistorySecurity security;
    for (int32_t fieldId : fieldIds) {
        // The run is added before any value is known, so an unsupported field leaves an empty run
        // and the runs still match fieldIds by index.
        std::vector<DatedValue>& run = security.fields.emplace_back();
        for (const DailyBar& bar : bars)
            if (const auto value = FieldOf(bar, fieldId)) run.push_back({bar.date, *value});
    }
    return security;
}

std::vector<IntradayBar> FoldMinutes(std::span<const IntradayBar> minutes, int32_t minutesPerBar,
                                     int32_t utcOffset) {
    const int64_t width = static_cast<int64_t>(std::max(minutesPerBar, 1)) * 60;
    std::vector<IntradayBar> bars;
    int64_t key = 0;
    for (const IntradayBar& minute : minutes) {
        const int64_t local = static_cast<int64_t>(minute.time) + utcOffset;
        // Bars start at multiples of the width in local time. With hourly bars, utcOffset 19800
        // and a minute at 7200, local is 27000, start is 25200 (07:00), and the bar's time goes
        // back to UTC as 5400.
        const int64_t start = local - (((local % width) + width) % width);
        if (!bars.empty() && start == key) {
            Merge(bars.back(), minute);
            continue;
        }
        key = start;
        IntradayBar bar = minute;
        bar.time = static_cast<int32_t>(start - utcOffset);
        bars.push_back(bar);
    }
    return bars;
}

}  // namespace kqocomm
