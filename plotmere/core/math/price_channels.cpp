/*
 * Fills channel lines around a price series: one function takes the extremes of a sliding window,
 * the other puts bands around a fitted line at multiples of its error. Both return before touching
 * any output or count when n is below 1. Otherwise they write through BoundedOutput and set the
 * output counts after the loop.
 */
#include "plotmere/core/math/price_channels.h"

#include "plotmere/core/math/bar_window.h"
#include "plotmere/core/math/regression.h"

using namespace math_detail;

int32_t CalcDonchianSeries(const CSeriesView& high, const CSeriesView& low, CSeries& upper,
                           CSeries& lower, CSeries& middle, int32_t end, int32_t n,
                           int32_t offset) {
    const int32_t count = ShortestCount({&high, &low});
    if (n < 1) return count;
    const BoundedOutput outUpper(upper), outLower(lower), outMiddle(middle);
    for (int32_t i = RecomputeFrom(upper, end, n - 1, offset); i < count; ++i) {
        const double h = high.GetValue(i), l = low.GetValue(i);
        if (!AllPresent(h, l)) continue;
        // The bar's own high and low seed the range, so the scan needs only the n - 1 bars before
        // it: for n = 3 and i = 10, bars 8 and 9.
        const HighLow r = WidenOverBars(high, low, i - n + 1, i - 1, {h, l});
        const int64_t at = static_cast<int64_t>(i) + offset;
        outUpper.Put(at, r.high);
        outLower.Put(at, r.low);
        outMiddle.Put(at, (r.high + r.low) * 0.5);
    }
    SetOutputCounts({&upper, &lower, &middle}, static_cast<int64_t>(count) + offset);
    return count;
}

int32_t CalcLinRegChannelSeries(const CSeriesView& src, CSeries& middle, CSeries& upper,
                                CSeries& lower, int32_t start, int32_t n, double kUpper,
                                double kLower) {
    const int32_t count = src.GetCount();
    if (n < 1) return count;
    const BoundedOutput outMiddle(middle), outUpper(upper), outLower(lower);
    // Many bars at a time: the fits of a stored series run side by side.
    constexpr int32_t kBarsAFit = 256;
    double lines[kBarsAFit], errors[kBarsAFit];
    for (int32_t i = RecomputeFrom(middle, start, n - 1); i < count; i += kBarsAFit) {
        const int32_t bars = std::min(count - i, kBarsAFit);
        // Results are indexed from the chunk's first bar, so lines[k] belongs to bar i + k. From
        // bar 19 of 600 the chunks start at 19, 275 and 531, the last holding 69 bars.
        CalcLinearRegressions(src, i, i + bars, n, lines, errors);
        for (int32_t k = 0; k < bars; ++k) {
            // The line of an empty window is 0, which is no price.
            if (IsNoValue(lines[k])) continue;
            outMiddle.Put(i + k, lines[k]);
            outUpper.Put(i + k, lines[k] + kUpper * errors[k]);
            outLower.Put(i + k, lines[k] + kLower * errors[k]);
        }
    }
    SetOutputCounts({&middle, &upper, &lower}, count);
    return count;
}
