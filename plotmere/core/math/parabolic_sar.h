#pragma once

#include <cstdint>

#include "plotmere/core/series/series.h"

// The parabolic SAR's running values, kept by the caller between runs.
struct PSARState {
    int32_t direction = 0;  // 1 long, 2 short, 0 no trend yet
    double factor = 0.0;
    double extreme = 0.0;
    double sar = 0.0;
    double previousLow = 0.0;
    double previousHigh = 0.0;
};

// Parabolic stop and reverse over the bars with high and low present. The
// first trend starts where the first run of lower lows (higher highs) ends,
// with the SAR at that run's extreme; each later SAR moves by the factor
// toward the previous bar's high (long) or low (short), not toward the extreme
// point. A reversal bar shows the old extreme point. The factor grows by step
// on each new extreme up to maxFactor. state holds the values as they stood
// before the last bar visited (direction 0 when there is no trend there); a
// run with start > 0 continues from it. Sets dst's count to the shorter
// input's count and returns it.
int32_t CalcPSARSeries(const CSeriesView& high, const CSeriesView& low, CSeries& dst, int32_t start,
                       double startFactor, double maxFactor, double step, PSARState& state);
