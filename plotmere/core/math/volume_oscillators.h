#pragma once

#include <cstdint>

#include "plotmere/core/series/series.h"

// On-balance volume in thousands of shares, 0 at the first bar with close and
// volume present (which gets no value) and written from the next such bar on.
// A close above the previous one adds the volume, below subtracts it; with
// risingVolume only when the volume is also above the previous bar's. start
// 0 computes from scratch; start > 0 recomputes from that bar on, the start
// bar included, continuing from dst's value at the bar before. Sets dst's
// count to the shortest input's count and returns it.
int32_t CalcOBVSeries(const CSeriesView& volume, const CSeriesView& close, CSeries& dst,
                      int32_t start, bool risingVolume);

// Ease of movement: raw = (midpoint - previous midpoint) / (V * 1e-6 / (H -
// L)), 0 when H <= L or V <= 0, kept in the caller's scratch output; dst =
// the moving average of raw of the given type (0 simple, 1 exponential, 2
// weighted) over n values. start as above.
int32_t CalcEOMSeries(const CSeriesView& high, const CSeriesView& low, const CSeriesView& volume,
                      CSeries& raw, CSeries& dst, int32_t start, int32_t n, int32_t averageType);
