#include "plotmere/core/pairs/pair_value.h"

#include <cmath>
#include <vector>

#include "plotmere/core/cache/pair_links.h"
#include "plotmere/core/cache/series_cache_entry.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/series/no_value.h"

namespace {

struct SideSum {
    double sum = 0;
    bool present = false;
};

SideSum SumAt(const std::vector<CPairLegs::Leg>& side, int32_t date, int32_t array) {
    SideSum total;
    for (const CPairLegs::Leg& leg : side) {
        const CDataSeries& series = *leg.entry->GetSeries();
        const int32_t bar = FindBarDated(series, date);
        if (bar < 0) continue;
        const double value = series.GetValue(array, bar);
        if (IsNoValue(value)) continue;
        total.sum += leg.weight * value;
        total.present = true;
    }
    return total;
}

}  // namespace

int32_t FindBarDated(const CDataSeries& series, int32_t date) {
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
    return low < series.GetBarCount() && series.GetDate(low) == date ? low : -1;
}

// With no long leg at the date the value is missing, as it is on the short
// side; a sum of nothing is not a price of 0.
double PairValueAt(const CPairLegs& legs, int32_t date, int32_t array) {
    const SideSum longSide = SumAt(legs.GetLongLegs(), date, array);
    const SideSum shortSide = SumAt(legs.GetShortLegs(), date, array);
    if (!longSide.present || !shortSide.present) return kNoValue;
    const double divisor = shortSide.sum * legs.GetShortMultiplier();
    if (divisor == 0) return kNoValue;
    const double value = longSide.sum * legs.GetLongMultiplier() / divisor;
    return std::isfinite(value) ? value : kNoValue;
}
