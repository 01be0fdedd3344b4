/*
 * Folds time-ordered bars into longer ones in a single pass. Each input bar is reduced to a key
 * for the period it falls in: a bar with the same key as its predecessor is merged into the last
 * output bar, and a different key opens a new one. Since just neighbours are compared, unsorted
 * input can give several bars for one period.
 */
#include "services/market/bar_folding.h"

#include <algorithm>
#include <limits>

#include "services/market/calendar.h"

namespace market {
namespace {

int64_t PeriodKey(int32_t date, BarPeriod period) {
    switch (period) {
        case BarPeriod::Daily:
            return date;
        case BarPeriod::Weekly: {
            const int64_t day = DayNumber(date);
            // Weekday counts from Sunday as 0, so adding 6 makes Monday 0 and Sunday 6: a Sunday
            // goes back six days.
            return day - (Weekday(day) + 6) % 7;  // the Monday of its week
        }
        case BarPeriod::Monthly:
            return date / 100;
        case BarPeriod::Quarterly:
            // Quarters get consecutive numbers across years: October 2023 gives 2023 * 4 + 3 =
            // 8095, January 2024 gives 8096.
            return date / 10000 * 4 + (date / 100 % 100 - 1) / 3;
        case BarPeriod::Yearly:
            return date / 10000;
    }
    return date;
}

// Volumes of a replay file can be anything; a sum stops at the largest
// value instead of overflowing.
int64_t AddVolumes(int64_t a, int64_t b) {
    int64_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

// The open and the start time stay those of the first bar folded in.
template <typename Bar>
void Merge(Bar& into, const Bar& bar) {
    into.high = std::max(into.high, bar.high);
    into.low = std::min(into.low, bar.low);
    into.close = bar.close;
    into.volume = AddVolumes(into.volume, bar.volume);
}

}  // namespace

std::vector<DailyBar> FoldBars(std::span<const DailyBar> daily, BarPeriod period) {
    std::vector<DailyBar> folded;
    int64_t key = 0;
    for (const DailyBar& bar : daily) {
        const int64_t barKey = PeriodKey(bar.date, period);
        if (!folded.empty() && barKey == key) {
            Merge(folded.back(), bar);
            folded.back().date = bar.date;
            continue;
        }
        folded.push_back(bar);
        key = barKey;
    }
    return folded;
}

std::vector<IntradayBar> FoldMinutes(std::span<const IntradayBar> minutes, int32_t minutesPerBar,
                                     int32_t utcOffset) {
    const int64_t width = static_cast<int64_t>(std::max(minutesPerBar, 1)) * 60;
    std::vector<IntradayBar> bars;
    int64_t key = 0;
    for (const IntradayBar& minute : minutes) {
        const int64_t local = static_cast<int64_t>(minute.time) + utcOffset;
        // The remainder of a negative number is negative in C++, so it is made positive first:
        // with width 60, local -30 starts at -60, not 0.
        const int64_t start = local - (((local % width) + width) % width);
        // The empty test is needed because key starts at 0, which is also a valid start.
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

}  // namespace market
