/*
 * Computes a pair's value in two stages, so that no lock is held while the sums are made.
 * CopyPairValues walks the long and short legs, locks one series at a time and copies its bars
 * into plain vectors. PairValueAt then looks up one date in those copies, sums each side and
 * divides long by short. Both the copying and the lookup use binary search, so the dates of a
 * series must rise.
 */
#include "plotmere/core/pairs/pair_value.h"

#include <algorithm>
#include <cmath>

#include "plotmere/core/cache/pair_links.h"
#include "plotmere/core/cache/series_cache_entry.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/series/no_value.h"

namespace {

// `present` tells a sum that comes to 0 from a sum of nothing: weights 1 and -1 on two values of
// 50 give 0, yet the side is present.
struct SideSum {
    double sum = 0;
    bool present = false;
};

// The first bar dated at or after `date`.
int32_t FirstBarFrom(const CDataSeries& series, int32_t date) {
    // Searches the bars only, not the future dates behind them. Dates 10, 20, 30 give 1 for 20 and
    // 3, the bar count, for 31, so the caller's loop then copies nothing.
    int32_t low = 0;
    int32_t high = series.GetBarCount();
    while (low < high) {
        const int32_t middle = low + (high - low) / 2;
        if (series.GetDate(middle) < date) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return low;
}

LegValues CopyLeg(const CPairLegs::Leg& leg, int32_t array, int32_t from) {
    LegValues copy;
    copy.weight = leg.weight;
    CDataSeries& series = *leg.entry->GetSeries();
    // Held over the search and the copying, so that the count, dates and values belong to the same
    // state of the series.
    series.Lock();
    copy.loaded = series.IsLoaded();
    copy.barCount = series.GetBarCount();
    for (int32_t bar = FirstBarFrom(series, from); bar < copy.barCount; ++bar) {
        copy.dates.push_back(series.GetDate(bar));
        copy.values.push_back(series.GetValue(array, bar));
    }
    series.Unlock();
    return copy;
}

std::vector<LegValues> CopySide(const std::vector<CPairLegs::Leg>& side, int32_t array,
                                int32_t from) {
    std::vector<LegValues> copies;
    for (const CPairLegs::Leg& leg : side) copies.push_back(CopyLeg(leg, array, from));
    return copies;
}

SideSum SumAt(const std::vector<LegValues>& side, int32_t date) {
    SideSum total;
    for (const LegValues& leg : side) {
        const auto at = std::lower_bound(leg.dates.begin(), leg.dates.end(), date);
        // Only an exact date counts; an earlier bar's value is not carried forward.
        if (at == leg.dates.end() || *at != date) continue;
        const double value = leg.values[at - leg.dates.begin()];
        if (IsNoValue(value)) continue;
        total.sum += leg.weight * value;
        total.present = true;
    }
    return total;
}

}  // namespace

PairValues CopyPairValues(const CPairLegs& legs, int32_t array, int32_t from) {
    PairValues copy;
    copy.longLegs = CopySide(legs.GetLongLegs(), array, from);
    copy.longMultiplier = legs.GetLongMultiplier();
    copy.shortLegs = CopySide(legs.GetShortLegs(), array, from);
    copy.shortMultiplier = legs.GetShortMultiplier();
    return copy;
}

// With no long leg at the date the value is missing, as it is on the short
// side; a sum of nothing is not a price of 0.
double PairValueAt(const PairValues& pair, int32_t date) {
    const SideSum longSide = SumAt(pair.longLegs, date);
    const SideSum shortSide = SumAt(pair.shortLegs, date);
    if (!longSide.present || !shortSide.present) return kNoValue;
    // Zero also when short weights cancel out or the multiplier is 0.
    const double divisor = shortSide.sum * pair.shortMultiplier;
    if (divisor == 0) return kNoValue;
    const double value = longSide.sum * pair.longMultiplier / divisor;
    // A tiny divisor can overflow the quotient to infinity, which becomes a missing value here.
    return std::isfinite(value) ? value : kNoValue;
}
