/*
 * Fills average through CalcSMASeries, then reads it back bar by bar and divides each value's
 * distance from it by the scaled mean absolute deviation of the window. The deviation is summed
 * afresh for each bar, since every term is measured from that bar's own average.
 */
#include "plotmere/core/math/commodity_channel.h"

#include <cmath>

#include "plotmere/core/math/bar_window.h"
#include "plotmere/core/math/moving_averages.h"
#include "plotmere/core/math/series_reader.h"

using namespace math_detail;

int32_t CalcCCISeries(const CSeriesView& src, CSeries& average, CSeries& dst, int32_t end,
                      int32_t n) {
    const int32_t count = src.GetCount();
    if (n < 1) return count;
    const int32_t from = RecomputeFrom(dst, end, n - 1);
    CalcSMASeries(src, average, end > 0 ? from : 0, n, 0);
    const BoundedOutput out(dst);
    // The average was just written: read straight from its buffer.
    const double* averages = average.GetBuffer();
    const int32_t averaged = average.GetCount();
    WithReader(src, [&](const auto& r) {
        for (int32_t i = from; i < count; ++i) {
            const double m = i < averaged ? averages[i] : kNoValue;
            const double x = r.At(i);
            // Empty, not skipped: a resumed run may find a value a passing
            // tick left there.
            if (!AllPresent(m, x)) {
                out.Put(i, kNoValue);
                continue;
            }
            double deviation = 0.0;
            int32_t present = 0;
            for (int32_t j = std::max(0, i - n + 1); j <= i; ++j) {
                const double v = r.At(j);
                if (IsNoValue(v)) continue;
                deviation += std::fabs(v - m);
                ++present;
            }
            // present is at least 1, as x itself lies in the window, and the marker replaces a
            // division by a zero deviation. With n = 3 and values 1, 2, 6, m is 3 and the
            // deviations add up to 6, so (6 - 3) / (6 / 3 * 0.015) = 100.
            out.Put(i, deviation == 0.0 ? kNoValue : (x - m) / (deviation / present * 0.015));
        }
    });
    SetOutputCount(dst, count);
    return count;
}
