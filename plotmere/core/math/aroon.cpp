/*
 * Computes two 0 to 100 readings of how recently a window had its highest high and lowest low.
 * Where the inputs are plain buffers a bulk routine takes the leading bars, and a bar-by-bar loop
 * with two forward-moving extremes finishes the rest.
 */
#include "plotmere/core/math/aroon.h"

#include <algorithm>
#include <type_traits>

#include "plotmere/core/math/bar_window.h"
#include "plotmere/core/math/series_reader.h"
#include "plotmere/core/math/window_lanes_wide.h"

using namespace math_detail;

int32_t CalcAroonSeries(const CSeriesView& high, const CSeriesView& low, CSeries& up, CSeries& down,
                        int32_t start, int32_t n) {
    const int32_t count = ShortestCount({&high, &low});
    if (n < 1) return count;
    const BoundedOutput outUp(up), outDown(down);
    WithReaders(
        [&](const auto& highs, const auto& lows) {
            MovingExtreme highest(highs, [](double x, double v) { return x > v; });
            MovingExtreme lowest(lows, [](double x, double v) { return x < v; });
            // The restart bar is judged from up alone, so both outputs must come from the same
            // earlier runs.
            int32_t i = RecomputeFrom(up, start, n - 1);
            if constexpr (std::is_same_v<std::decay_t<decltype(highs)>, BufferReader>) {
                // The bulk routine gets the raw buffers rather than the bounded outputs, so both
                // capacities limit it here.
                const int32_t end = std::min({count, up.GetCapacity(), down.GetCapacity()});
                if (i < end)
                    i += AroonsOf(highs.values, lows.values, i, end, n, up.GetBuffer(),
                                  down.GetBuffer());
            }
            for (; i < count; ++i) {
                const int32_t first = i - n + 1;
                const int32_t hi = highest.Move(first, i);
                const int32_t lo = lowest.Move(first, i);
                // With n = 5, an extreme two bars back gives 3 / 5 * 100 = 60. The range is 100 /
                // n to 100, never 0.
                if (hi >= 0) outUp.Put(i, static_cast<double>(hi - i + n) / n * 100.0);
                if (lo >= 0) outDown.Put(i, static_cast<double>(lo - i + n) / n * 100.0);
            }
        },
        high, low);
    SetOutputCounts({&up, &down}, count);
    return count;
}
