#include "plotmere/core/math/regression.h"

#include <algorithm>
#include <cmath>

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

void CalcLinearRegression(const CSeriesView& series, int32_t end, int32_t n, double* lineEnd,
                          double* stdErr) {
    if (n < 1 || end < 0) return;
    const int32_t first = std::max(0, end - n + 1);
    const double positions = end - first + 1;
    double sx = 0.0, sy = 0.0, sxx = 0.0, sxy = 0.0;
    for (int32_t i = first; i <= end; ++i) {
        const double y = series.GetValue(i);
        if (IsNoValue(y)) continue;
        const double x = i - first + 1;
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
    }
    const double numerator = sxy * positions - sy * sx;
    const double denominator = sxx * positions - sx * sx;
    const double slope = numerator == 0.0 || denominator == 0.0 ? 0.0 : numerator / denominator;
    double v = sy / positions - slope * sx / positions + slope;
    double residuals = 0.0;
    for (int32_t i = first; i <= end; ++i) {
        const double y = series.GetValue(i);
        if (IsNoValue(y)) continue;
        residuals += (y - v) * (y - v);
        v += slope;
    }
    if (stdErr) {
        double e = residuals;
        if (positions > 1.0) e /= positions - 1.0;
        *stdErr = e == 0.0 ? 0.0 : std::sqrt(e);
    }
    if (lineEnd) *lineEnd = v - slope;
}
