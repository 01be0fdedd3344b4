#include "plotmere/core/math/regression.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "plotmere/core/math/bar_window.h"
#include "plotmere/core/math/bounded_output.h"
#include "plotmere/core/math/series_reader.h"
#include "plotmere/core/math/window_lanes.h"

using namespace math_detail;

double CalcCorrelation(const CSeriesView& a, const CSeriesView& b) {
    double k = 0.0, sa = 0.0, sb = 0.0, sab = 0.0, saa = 0.0, sbb = 0.0;
    for (int32_t i = 0; i < a.GetCount(); ++i) {
        const double x = a.GetValue(i);
        const double y = b.GetValue(i);
        if (IsNoValue(x) || IsNoValue(y)) continue;
        k += 1.0;
        sa += x;
        sb += y;
        sab += x * y;
        saa += x * x;
        sbb += y * y;
    }
    if (k == 0.0) return 0.0;
    const double varA = saa - sa * sa / k;
    const double varB = sbb - sb * sb / k;
    // A constant series (or one whose spread is lost to rounding) has no
    // correlation; the plain formula gave NaN or infinity.
    if (!(varA > 0.0) || !(varB > 0.0)) return kNoValue;
    return (sab - sa * sb / k) / std::sqrt(varB * varA);
}

// The line is fitted to the present values at their own positions in the
// window. The old fit counted every position, present or not, in its means,
// so a window with gaps gave a line pulled toward 0 (a lone 13 in a window of
// three gave 4.33), and its walk moved the line only on present values.
namespace {

// Returns whether the window holds a present value.
template <class R>
bool FitLine(const R& series, int32_t end, int32_t n, double* lineEnd, double* stdErr) {
    const int32_t first = std::max(0, end - n + 1);
    double points = 0.0, sx = 0.0, sy = 0.0, sxx = 0.0, sxy = 0.0;
    int32_t firstPresent = -1, lastPresent = -1;
    for (int32_t i = first; i <= end; ++i) {
        const double y = series.Get(i);
        if (IsNoValue(y)) continue;
        const double x = i - first + 1;
        points += 1.0;
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
        if (firstPresent < 0) firstPresent = i;
        lastPresent = i;
    }
    if (firstPresent < 0) points = 1.0;  // an empty window: a flat line at 0
    const double numerator = sxy * points - sy * sx;
    const double denominator = sxx * points - sx * sx;
    const double slope = numerator == 0.0 || denominator == 0.0 ? 0.0 : numerator / denominator;
    const double x0 = firstPresent < 0 ? 1.0 : firstPresent - first + 1;
    double v = sy / points - slope * sx / points + slope * x0;
    const int32_t walkFrom = std::max(firstPresent, first);
    if (stdErr) {
        double residuals = 0.0;
        for (int32_t i = walkFrom; i <= end; ++i, v += slope) {
            const double y = series.Get(i);
            if (!IsNoValue(y)) residuals += (y - v) * (y - v);
        }
        double e = residuals;
        if (points > 1.0) e /= points - 1.0;
        *stdErr = e == 0.0 ? 0.0 : std::sqrt(e);
    } else {
        // The same steps along the line, so the line's end has the same bits.
        for (int32_t i = walkFrom; i <= end; ++i) v += slope;
    }
    // v has passed end; step back to the last present position.
    if (lineEnd) *lineEnd = v - slope * (end - std::max(lastPresent, first) + 1);
    return firstPresent >= 0;
}

template <class R>
void FitLines(const R& series, int32_t from, int32_t end, int32_t n, double* lines,
              double* errors) {
    int32_t b = from;
    if constexpr (std::is_same_v<R, BufferReader>)
        b += LinearFitsOf(series.values + (from - n + 1), end - from, n, lines, errors);
    for (; b < end; ++b) {
        const int32_t i = b - from;
        double* error = errors ? errors + i : nullptr;
        if (FitLine(series, b, n, lines + i, error)) continue;
        lines[i] = kNoValue;
        if (error) *error = kNoValue;
    }
}

}  // namespace

void CalcLinearRegression(const CSeriesView& series, int32_t end, int32_t n, double* lineEnd,
                          double* stdErr) {
    if (n < 1 || end < 0) return;
    WithReader(series, [&](const auto& r) { FitLine(r, end, n, lineEnd, stdErr); });
}

void CalcLinearRegressions(const CSeriesView& series, int32_t from, int32_t end, int32_t n,
                           double* lines, double* errors) {
    WithReader(series, [&](const auto& r) { FitLines(r, from, end, n, lines, errors); });
}

int32_t CalcLinearRegressionSeries(const CSeriesView& src, CSeries& dst, int32_t start,
                                   int32_t n) {
    const int32_t count = src.GetCount();
    if (n < 1) return count;
    const OffsetOutput out(dst, 0);
    const int32_t from = RecomputeFrom(dst, start, n - 1);
    const int32_t end = std::min(count, out.End());
    if (from < end) CalcLinearRegressions(src, from, end, n, out.Slots(from), nullptr);
    SetOutputCount(dst, count);
    return count;
}
