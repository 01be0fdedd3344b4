#pragma once

#include <cstdint>

#include "plotmere/core/series/series.h"

// Oscillators that place the close within the high-low range of a window of
// bars (not of present values). Bars missing an input get nothing.

// %K over the kN bars ending at each bar (100 when the range is flat); %D the
// mean of %K over dN bars, slow %D the mean of %D over slowN bars, each
// written only when every bar of its window has a value. start 0 computes
// from scratch, start > 0 from that bar reading earlier bars' %K and %D.
// Sets the three counts to the shortest input's count and returns it.
int32_t CalcStochasticSeries(const CSeriesView& high, const CSeriesView& low,
                             const CSeriesView& close, CSeries& k, CSeries& d, CSeries& slowD,
                             int32_t start, int32_t kN, int32_t dN, int32_t slowN);

// Williams %R over the n bars ending at each bar from end (0 means n - 1):
// 100 - r with the positive flag, else -r (-100 .. 0). A flat window gets the
// no-value marker.
int32_t CalcWilliamsRSeries(const CSeriesView& high, const CSeriesView& low,
                            const CSeriesView& close, CSeries& dst, int32_t end, int32_t n,
                            bool positive);

// The difference of two stochastic %K values, each over its own high, low
// and close and window (nA, nB bars), each optionally inverted (100 - K); a
// %K is 0 unless the close lies above a non-flat range. start is raised to
// max(nA, nB) - 1; a resumed run (start > 0) empties the bars it recomputes
// first, so a bar whose close went missing keeps no earlier value.
int32_t CalcQNSSeries(const CSeriesView& high1, const CSeriesView& low1, const CSeriesView& close1,
                      const CSeriesView& high2, const CSeriesView& low2, const CSeriesView& close2,
                      CSeries& dst, int32_t start, int32_t nA, bool invert1, int32_t nB,
                      bool invert2);
