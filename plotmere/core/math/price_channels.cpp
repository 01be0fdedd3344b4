#include "plotmere/core/math/price_channels.h"

#include "plotmere/core/math/bar_window.h"
#include "plotmere/core/math/regression.h"

using namespace math_detail;

namespace {

bool AnyPresent(const CSeriesView& src, int32_t first, int32_t last) {
    for (int32_t i = std::max(first, 0); i <= last; ++i)
        if (!IsNoValue(src.GetValue(i))) return true;
    return false;
}

}  // namespace

int32_t CalcDonchianSeries(const CSeriesView& high, const CSeriesView& low, CSeries& upper,
                           CSeries& lower, CSeries& middle, int32_t end, int32_t n,
                           int32_t offset) {
    const int32_t count = ShortestCount({&high, &low});
    if (n < 1) return count;
    const BoundedOutput outUpper(upper), outLower(lower), outMiddle(middle);
    for (int32_t i = RecomputeFrom(upper, end, n - 1, offset); i < count; ++i) {
        const double h = high.GetValue(i), l = low.GetValue(i);
        if (!AllPresent(h, l)) continue;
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
    for (int32_t i = RecomputeFrom(middle, start, n - 1); i < count; ++i) {
        // The line of an empty window is 0, which is no price.
        if (!AnyPresent(src, i - n + 1, i)) continue;
        double line = 0.0, error = 0.0;
        CalcLinearRegression(src, i, n, &line, &error);
        outMiddle.Put(i, line);
        outUpper.Put(i, line + kUpper * error);
        outLower.Put(i, line + kLower * error);
    }
    SetOutputCounts({&middle, &upper, &lower}, count);
    return count;
}
