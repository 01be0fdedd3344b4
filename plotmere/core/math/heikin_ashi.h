#pragma once

#include <cstdint>

#include "plotmere/core/series/series.h"

// Heikin-Ashi bars from open, high, low and close; bars missing any of the
// four are skipped. On the first bar the HA open, high and low are the bar's
// own; later the HA open is the mean of the previous HA open and HA close
// (O+H+L+C)/4, the HA high and low take the HA open in. The HA price is the
// mean of the four HA values.

// Writes HA open, high, low and price; a run with start > 0 continues from
// the HA open output before start. Sets the counts to the shortest input's
// count and returns it.
int32_t CalcHeikinAshiSeries(const CSeriesView& open, const CSeriesView& high,
                             const CSeriesView& low, const CSeriesView& close, CSeries& haOpen,
                             CSeries& haHigh, CSeries& haLow, CSeries& haPrice, int32_t start);

// Writes the HA price only. state holds the previous HA open as it stood
// before the last bar visited (the no-value marker before the first bar); a
// run with start > 0 continues from it.
int32_t CalcHeikinAshiCloseSeries(const CSeriesView& open, const CSeriesView& high,
                                  const CSeriesView& low, const CSeriesView& close, CSeries& dst,
                                  double& state, int32_t start);
