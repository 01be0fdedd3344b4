#include "plotmere/core/math/crossings.h"

#include <algorithm>

namespace {

bool BothPresent(const CSeriesView& a, const CSeriesView& b, int32_t i) {
    return !IsNoValue(a.GetValue(i)) && !IsNoValue(b.GetValue(i));
}

// above(x, y) is the state after the cross; the cross is the latest earlier
// bar where that state did not hold.
template <class Above>
int32_t BarsSinceCross(const CSeriesView& a, const CSeriesView& b, int32_t bar, int32_t lookback,
                       Above above) {
    int32_t latest = std::min({bar, a.GetCount() - 1, b.GetCount() - 1});
    while (latest >= 0 && !BothPresent(a, b, latest)) --latest;
    if (latest < 0 || !above(a.GetValue(latest), b.GetValue(latest))) return -1;
    const int32_t last = std::max(0, bar - lookback);
    for (int32_t i = latest - 1; i >= last; --i) {
        if (!BothPresent(a, b, i)) continue;
        if (!above(a.GetValue(i), b.GetValue(i))) return bar - i;
    }
    return -1;
}

}  // namespace

int32_t BarsSinceCrossOver(const CSeriesView& a, const CSeriesView& b, int32_t bar,
                           int32_t lookback) {
    return BarsSinceCross(a, b, bar, lookback, [](double x, double y) { return x > y; });
}

int32_t BarsSinceCrossUnder(const CSeriesView& a, const CSeriesView& b, int32_t bar,
                            int32_t lookback) {
    return BarsSinceCross(a, b, bar, lookback, [](double x, double y) { return x < y; });
}
