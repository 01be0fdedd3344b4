#include "plotmere/core/math/macd.h"

#include <algorithm>

#include "plotmere/core/math/bar_window.h"
#include "plotmere/core/math/moving_averages.h"
#include "plotmere/core/math/series_transforms.h"

using namespace math_detail;

int32_t CalcMACDSeries(const CSeriesView& src, CSeries& macd, CSeries* signal, CSeries* difference,
                       CSeries& emaA, CSeries& emaB, int32_t start, int32_t nA, int32_t nB,
                       int32_t signalN) {
    const int32_t count = src.GetCount();
    // The differences resume where the last run stopped when that lies before
    // start, as the averages under them do.
    const int32_t from = RecomputeFrom(macd, start, 0);
    CalcEMASeries(src, emaA, from, nA, 0);
    CalcEMASeries(src, emaB, from, nB, 0);
    SubtractSeries(emaA, emaB, macd, from);
    if (!signal) return count;
    CalcEMASeries(macd, *signal, from, signalN, 0);
    if (difference)
        SubtractSeries(macd, *signal, *difference,
                       std::min(from, RecomputeFrom(*difference, start, 0)));
    return count;
}
