#include "plotmere/core/math/aroon.h"

#include "plotmere/core/math/bar_window.h"

using namespace math_detail;

int32_t CalcAroonSeries(const CSeriesView& high, const CSeriesView& low, CSeries& up, CSeries& down,
                        int32_t start, int32_t n) {
    const int32_t count = ShortestCount({&high, &low});
    if (n < 1) return count;
    const BoundedOutput outUp(up), outDown(down);
    for (int32_t i = RecomputeFrom(up, start, n - 1); i < count; ++i) {
        const int32_t first = i - n + 1;
        const int32_t hi = ExtremeBar(high, first, i, [](double x, double v) { return x > v; });
        const int32_t lo = ExtremeBar(low, first, i, [](double x, double v) { return x < v; });
        if (hi >= 0) outUp.Put(i, static_cast<double>(hi - i + n) / n * 100.0);
        if (lo >= 0) outDown.Put(i, static_cast<double>(lo - i + n) / n * 100.0);
    }
    SetOutputCounts({&up, &down}, count);
    return count;
}
