#pragma once

#include <cstdint>

#include "plotmere/core/series/series.h"

// The trend-direction and volume-swing indicators. Both keep caller-held
// state as it stood before the last bar visited (state[0] the no-value marker
// while it is not yet usable); a run with start > 0 continues from it and
// gives exactly the outputs of a run from scratch, emptying the bars from
// start on that such a run leaves empty. Nothing is written outside an
// output's capacity; the counts become the shortest input's count, which is
// returned.

// QTD: the directional trend index of CalcDTISeries with a colour. On every
// bar with a QTD after the first: once |QTD - previous QTD| reaches
// threshold, risingPositive (QTD >= 0, above the previous), fallingPositive
// (>= 0, not above), risingNegative or fallingNegative (below 0); below the
// threshold the last colour again, the no-value marker before the first.
int32_t CalcQTDSeries(const CSeriesView& high, const CSeriesView& low, CSeries& qtd,
                      CSeries& colour, int32_t start, int32_t nA, int32_t nB, int32_t nC,
                      double risingPositive, double fallingPositive, double fallingNegative,
                      double risingNegative, double threshold, double state[6]);

// QVS, the volume swing: after the first bar with high and low present and
// n - 1 bars with high, low and close present (which write their ranges
// only), on each bar with all four present the range max(H, previous H) -
// min(L, previous L) is written to range, the average volume is smoothed by
// (V + avg * (n - 1)) / n, and the up and down averages take the bar's
// relative volume or its damped part by the direction of the weighted close
// (H + L + 2C) / 4; QVS = 100 * (1 - down / up) or -100 * (1 - up / down).
// A bar whose weighted closes, average range over the last n ranges or
// average volume are 0 gets no QVS. state: average volume, up average, down
// average.
int32_t CalcQVSSeries(const CSeriesView& high, const CSeriesView& low, const CSeriesView& close,
                      const CSeriesView& volume, CSeries& qvs, CSeries& range, int32_t start,
                      int32_t n, double state[3]);
