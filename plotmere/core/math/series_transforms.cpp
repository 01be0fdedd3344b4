/*
 * Computes whole-series arithmetic bar by bar into a caller's output series: differences, scaling,
 * moving sums, range mapping, pair values and alignment by time. The difference and the zero-lag
 * sum share one template, which lets a batch routine do the leading bars and finishes with a
 * scalar loop. Functions that take a start bar leave the bars before it untouched, so a run can
 * resume. The output's count is set last, after the values are written.
 */
#include "plotmere/core/math/series_transforms.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <type_traits>

#include "plotmere/core/math/bounded_output.h"
#include "plotmere/core/math/series_reader.h"
#include "plotmere/core/math/window_functions.h"
#include "plotmere/core/math/window_lanes.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/series/log10_view.h"
#include "plotmere/core/series/ratio_view.h"
#include "plotmere/core/series/spread_view.h"

using namespace math_detail;

namespace {

// A form of the combination that works many bars at a time (window_lanes.h).
using CombinedOf = int32_t (*)(const double* a, const double* b, int32_t count, double* out);

// combine and combined must compute the same formula: one run may split its bars between them, and
// a mismatch would show as a jump where the scalar loop takes over.
template <class Combine>
int32_t CombineSeries(const CSeriesView& a, const CSeriesView& b, CSeries& dst, int32_t start,
                      Combine combine, CombinedOf combined) {
    const int32_t count = std::min(a.GetCount(), b.GetCount());
    const OffsetOutput out(dst, 0);
    // The batch routine writes through a bare pointer, so its length must already be cut to what
    // the output can take.
    const int32_t end = std::min(count, out.End());
    WithReaders(
        [&](const auto& ra, const auto& rb) {
            int32_t i = std::max(start, 0);
            // Only BufferReader has a values pointer, so this branch must vanish at compile time
            // for view readers; WithReaders gives both inputs the same reader type, so testing one
            // is enough. The result counts the bars done: with 10 bars from 0 and a result of 8,
            // the loop below handles bars 8 and 9.
            if constexpr (std::is_same_v<std::decay_t<decltype(ra)>, BufferReader>)
                if (i < end) i += combined(ra.values + i, rb.values + i, end - i, out.Slots(i));
            for (; i < end; ++i) {
                const double x = ra.At(i);
                const double y = rb.At(i);
                // A bar rewritten by a resumed run may have held a value a
                // passing tick gave it: a missing input empties it, as a run
                // from scratch leaves it.
                out.Put(i, IsNoValue(x) || IsNoValue(y) ? kNoValue : combine(x, y));
            }
        },
        a, b);
    SetOutputCount(dst, count);
    return count;
}

}  // namespace

int32_t SubtractSeries(const CSeriesView& a, const CSeriesView& b, CSeries& dst, int32_t start) {
    return CombineSeries(
        a, b, dst, start, [](double x, double y) { return x - y; }, DifferencesOf);
}

int32_t CalcZeroLagSeries(const CSeriesView& a, const CSeriesView& b, CSeries& dst, int32_t start) {
    return CombineSeries(
        a, b, dst, start, [](double x, double y) { return x + (x - y); }, ZeroLagSumsOf);
}

void ScaleSeries(const CSeriesView& src, double factor, CSeries& dst) {
    const int32_t count = src.GetCount();
    const BoundedOutput out(dst);
    for (int32_t i = 0; i < count; ++i) {
        const double x = src.GetValue(i);
        out.Put(i, IsNoValue(x) ? kNoValue : x * factor);
    }
    SetOutputCount(dst, count);
}

void CalcSumSeries(const CSeriesView& src, int32_t n, CSeries& dst) {
    const int32_t count = src.GetCount();
    const BoundedOutput out(dst);
    // Each sum is requested afresh instead of carried over from the previous bar, so rounding
    // errors do not build up along the series.
    for (int32_t i = 0; i < count; ++i) out.Put(i, CalcSum(src, i, n));
    SetOutputCount(dst, count);
}

void RescaleSeries(const CSeriesView& src, CSeries& dst, double low, double high) {
    const int32_t count = src.GetCount();
    double min = std::numeric_limits<double>::max();
    double max = std::numeric_limits<double>::lowest();
    bool any = false;
    for (int32_t i = 0; i < count; ++i) {
        const double x = src.GetValue(i);
        if (IsNoValue(x)) continue;
        min = std::min(min, x);
        max = std::max(max, x);
        any = true;
    }
    // With no present value min and max still hold their starting extremes, so dst is left alone,
    // its count included.
    if (any) RescaleSeriesFrom(src, dst, low, high, min, max, 0);
}

// Bars before start keep the mapping of an earlier run, so resuming is right only while min and
// max are unchanged; a new extreme needs a start of 0.
void RescaleSeriesFrom(const CSeriesView& src, CSeries& dst, double low, double high, double min,
                       double max, int32_t start) {
    const int32_t count = src.GetCount();
    // Mapping 20..60 onto 0..100 gives k = 2.5, and x = 30 becomes 0 - 50 + 75 = 25.
    const double k = max > min ? (high - low) / (max - min) : 0.0;
    const BoundedOutput out(dst);
    for (int32_t i = std::max(start, 0); i < count; ++i) {
        const double x = src.GetValue(i);
        if (IsNoValue(x)) continue;
        out.Put(i, max > min ? low - min * k + x * k : kNoValue);
    }
    SetOutputCount(dst, count);
}

int32_t CalcPairValueSeries(const CSeriesView& a, const CSeriesView& b, CSeries& dst, int32_t start,
                            double k1, double k2, bool logA, bool logB, int32_t kind) {
    // The leg pointers may point into these optionals, so they live at function scope, until the
    // last bar is read.
    std::optional<CLog10View> logOfA, logOfB;
    const CSeriesView* legA = &a;
    const CSeriesView* legB = &b;
    if (logA) legA = &logOfA.emplace(&a);
    if (logB) legB = &logOfB.emplace(&b);
    std::optional<CSpreadView> spread;
    std::optional<CRatioView> ratio;
    // The cast gives both branches a common base type, so the reference binds to the view without
    // a copy, and only the chosen view is constructed. With a = 100, k1 = 1, b = 20, k2 = 2 and no
    // logs, kind 1 gives 60, any other 2.5.
    const CSeriesView& pair =
        kind == 1 ? static_cast<const CSeriesView&>(spread.emplace(legA, k1, legB, k2))
                  : ratio.emplace(legA, k1, legB, k2);
    const int32_t count = a.GetCount();
    const BoundedOutput out(dst);
    for (int32_t i = std::max(start, 0); i < count; ++i) out.Put(i, pair.GetValue(i));
    SetOutputCount(dst, count);
    return count;
}

int32_t AlignSeriesByTime(const CDataSeries& thisSeries, const CDataSeries& otherSeries,
                          CSeries& dst, int32_t array, int32_t first) {
    const int32_t count = thisSeries.GetBarCount();
    const CSeries* values = otherSeries.GetArray(array);
    const BoundedOutput out(dst);
    // A null array writes no values, yet the count is still set below.
    for (int32_t i = count - 1; values && i >= std::max(first, 0); --i) {
        const int32_t t = thisSeries.GetDate(i);
        if (t == -1) continue;
        // Looking only backwards keeps later data out of earlier bars: a Wednesday bar facing
        // Monday and Thursday bars takes Monday's.
        const int32_t j = otherSeries.FindBarAtOrBefore(t);
        if (j != -1) out.Put(i, values->GetLastValid(j));
    }
    SetOutputCount(dst, count);
    return count;
}
