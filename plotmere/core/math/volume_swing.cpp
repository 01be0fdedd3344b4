#include <algorithm>
#include <cmath>

#include "plotmere/core/math/bar_window.h"
#include "plotmere/core/math/recomputed_bars.h"
#include "plotmere/core/math/saved_state.h"
#include "plotmere/core/math/trend_direction.h"

using namespace math_detail;

namespace {

struct Swing {
    int32_t n;
    double avgVolume = 0.0, up = 0.0, down = 0.0;
    double previousHigh = kNoValue, previousLow = kNoValue, previousWeighted = 0.0;
    int32_t warmUp = 0;  // bars of ranges only still to come

    bool Counting() const { return !IsNoValue(previousHigh) && warmUp == 0; }

    // The bar's range, with the bar's high and low taken as the previous.
    double Range(double h, double l) {
        const double r = std::max(h, previousHigh) - std::min(l, previousLow);
        previousHigh = h;
        previousLow = l;
        return r;
    }

    // The bar's QVS, or the no-value marker when a guard fails.
    double Next(double weighted, double volume, double rangeSum) {
        const double w0 = previousWeighted;
        const double avgRange = rangeSum / n;
        if (weighted == 0.0 || w0 == 0.0 || avgRange == 0.0 || avgVolume == 0.0) return kNoValue;
        const double change = (weighted - w0) / std::min(weighted, w0);
        const double rel = volume / avgVolume;
        // Bounded both ways: a negative average range (highs below lows)
        // would otherwise overflow the exponential.
        const double exponent =
            std::clamp(weighted * 3.0 / avgRange * std::fabs(change), -88.0, 88.0);
        const double damp = rel * std::exp(-exponent);
        const double k = n - 1.0;
        up = (k * up + (change > 0.0 ? rel : damp)) / n;
        down = (k * down + (change > 0.0 ? damp : rel)) / n;
        if (up >= down) return up == 0.0 ? 0.0 : 100.0 * (1.0 - down / up);
        return down == 0.0 ? 0.0 : -100.0 * (1.0 - up / down);
    }
};

double Weighted(double h, double l, double c) {
    return (h + l + 2.0 * c) * 0.25;
}

// The range plus the last n - 1 present ranges before bar.
double RangeSum(const BoundedOutput& range, double r, int32_t bar, int32_t n) {
    int32_t held = 1;
    for (int32_t i = bar - 1; i >= 0 && held < n; --i) {
        const double x = range.Get(i);
        if (IsNoValue(x)) continue;
        r += x;
        ++held;
    }
    return r;
}

// Where a run with start > 0 continues: the saved bar, the previous bar
// being the latest one with a range before it (every bar that moved the
// previous high, low and weighted close wrote one; the old code took the
// latest bar with high, low and close, which a bar without volume never is
// in a full run). 0 for a run from scratch.
int32_t Resume(const CSeriesView& high, const CSeriesView& low, const CSeriesView& close,
               const CSeries& qvs, const CSeries& range, int32_t start, int32_t count,
               const double state[3], Swing& s) {
    const int32_t from = ResumeFromSavedState(qvs, start, count, !IsNoValue(state[0]));
    int32_t p = from - 1;
    while (p >= 0 && IsNoValue(range.GetValue(p))) --p;
    if (from == 0 || p < 0) return 0;
    s.Range(high.GetValue(p), low.GetValue(p));
    s.previousWeighted = Weighted(high.GetValue(p), low.GetValue(p), close.GetValue(p));
    s.avgVolume = state[0];
    s.up = state[1];
    s.down = state[2];
    return from;
}

}  // namespace

int32_t CalcQVSSeries(const CSeriesView& high, const CSeriesView& low, const CSeriesView& close,
                      const CSeriesView& volume, CSeries& qvs, CSeries& range, int32_t start,
                      int32_t n, double state[3]) {
    const int32_t count = ShortestCount({&high, &low, &close, &volume});
    if (n < 1) return count;
    Swing s{n};
    const int32_t from = Resume(high, low, close, qvs, range, start, count, state, s);
    ClearRecomputedBars({&qvs, &range}, start, count);
    const BoundedOutput outQvs(qvs), outRange(range);
    state[0] = kNoValue;
    for (int32_t b = from; b < count; ++b) {
        if (b == count - 1 && s.Counting()) {
            state[0] = s.avgVolume;
            state[1] = s.up;
            state[2] = s.down;
        }
        const double h = high.GetValue(b), l = low.GetValue(b), c = close.GetValue(b),
                     v = volume.GetValue(b);
        if (IsNoValue(s.previousHigh)) {
            if (!AllPresent(h, l)) continue;
            s.previousHigh = h;
            s.previousLow = l;
            s.warmUp = n - 1;
            continue;
        }
        if (s.warmUp > 0) {
            if (!AllPresent(h, l, c)) continue;
            outRange.Put(b, s.Range(h, l));
            s.previousWeighted = Weighted(h, l, c);
            --s.warmUp;
            continue;
        }
        if (!AllPresent(h, l, c, v)) continue;
        s.avgVolume = (v + s.avgVolume * (n - 1)) / n;
        const double r = s.Range(h, l);
        outRange.Put(b, r);
        const double w = Weighted(h, l, c);
        const double q = s.Next(w, v, RangeSum(outRange, r, b, n));
        if (!IsNoValue(q) && std::isfinite(q)) outQvs.Put(b, q);
        s.previousWeighted = w;
    }
    SetOutputCounts({&qvs, &range}, count);
    if (qvs.GetCount() != count) state[0] = kNoValue;
    return count;
}
