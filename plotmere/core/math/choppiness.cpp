#include "plotmere/core/math/choppiness.h"

#include <cmath>

#include "plotmere/core/math/bar_window.h"

using namespace math_detail;

namespace {

// The close a full run holds as the previous one before bar: that of the
// latest bar with all three values, else the first present close. False when
// no close is present before bar.
bool PreviousCloseBefore(const CSeriesView& high, const CSeriesView& low, const CSeriesView& close,
                         int32_t bar, double& previous) {
    const int32_t p = LastCompleteBefore({&high, &low, &close}, bar);
    if (p >= 0) {
        previous = close.GetValue(p);
        return true;
    }
    const int32_t first = FirstCompleteFrom({&close}, 0, bar);
    if (first >= 0) previous = close.GetValue(first);
    return first >= 0;
}

// Chop over the n latest bars with a true high and low, ending at bar; the
// marker when the window has no range.
double ChopAt(const BoundedOutput& trueHigh, const BoundedOutput& trueLow, int32_t bar, int32_t n,
              bool& full) {
    double ranges = 0.0;
    HighLow extremes{trueHigh.Get(bar), trueLow.Get(bar)};
    int32_t held = 0;
    for (int32_t i = bar; i >= 0 && held < n; --i) {
        const double h = trueHigh.Get(i), l = trueLow.Get(i);
        if (!AllPresent(h, l)) continue;
        ranges += h - l;
        extremes = {std::max(extremes.high, h), std::min(extremes.low, l)};
        ++held;
    }
    full = held == n;
    const double span = extremes.high - extremes.low;
    // A window without range (or, with true highs and lows at different
    // levels, without any bar range) has no logarithm to take.
    if (!(span > 0.0) || !(ranges > 0.0)) return kNoValue;
    return std::log(ranges / span) / std::log(static_cast<double>(n)) * 100.0;
}

}  // namespace

int32_t CalcChopSeries(const CSeriesView& high, const CSeriesView& low, const CSeriesView& close,
                       CSeries& chop, CSeries& trueHigh, CSeries& trueLow, int32_t start,
                       int32_t n) {
    const int32_t count = ShortestCount({&high, &low, &close});
    if (n < 2) return count;
    int32_t from = RecomputeFrom(trueHigh, start, 0);
    double previous = kNoValue;
    if (!PreviousCloseBefore(high, low, close, from, previous)) {
        from = FirstCompleteFrom({&close}, from, count);
        if (from >= 0) previous = close.GetValue(from++);
    }
    const BoundedOutput outChop(chop), outHigh(trueHigh), outLow(trueLow);
    for (int32_t b = std::max(from, 0); from >= 0 && b < count; ++b) {
        const double h = high.GetValue(b), l = low.GetValue(b), c = close.GetValue(b);
        if (!AllPresent(h, l, c)) continue;
        outHigh.Put(b, std::max(h, previous));
        outLow.Put(b, std::min(l, previous));
        previous = c;
        bool full = false;
        const double value = ChopAt(outHigh, outLow, b, n, full);
        if (full) outChop.Put(b, value);
    }
    SetOutputCounts({&chop, &trueHigh, &trueLow}, count);
    return count;
}
