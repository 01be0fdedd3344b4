#pragma once

#include <cstdint>

#include "plotmere/core/series/series.h"

// Volume-flow (VFI) and money-flow (QMF) series. start 0 computes from
// scratch; start > 0 recomputes from that bar (or from the first bar the last
// run did not reach, if earlier), reading the outputs of earlier bars, and
// gives exactly the outputs of a run from scratch, emptying the bars from
// start on that such a run leaves empty. Nothing is written outside an
// output's capacity; the counts become the shortest input's count, which is
// returned.

// Volume flow indicator. averageVolume = the simple average of volume over n
// bars; on each bar with price, second price and volume present (a price of 0
// or below has no logarithm and does not count) the log return ln(price) -
// ln(previous price) is written; once averageVolume has a value on the bar
// before and the log returns a sample deviation sd over deviationWindow, the
// flow is the volume (capped at volumeCap times that average) when the price
// rose by more than sd * second price * coefficient, minus it when it fell
// by more, else 0; rawVfi = the sum of the last n flows / that average (none
// when it is 0); vfi = the exponential average of rawVfi over signalN.
int32_t CalcVFISeries(const CSeriesView& price, const CSeriesView& secondPrice,
                      const CSeriesView& volume, CSeries& vfi, CSeries& averageVolume,
                      CSeries& flow, CSeries& logReturn, CSeries& rawVfi, int32_t start,
                      double coefficient, double volumeCap, int32_t n, int32_t signalN,
                      int32_t deviationWindow);

// Simple volume flow: cumulativeFlow, from 0 at the first bar with price and
// volume present, adds the volume of each such bar whose price rose and
// subtracts it when the price fell; vfi = its exponential average over
// signalN.
int32_t CalcVFISeriesAlt(const CSeriesView& price, const CSeriesView& volume, CSeries& vfi,
                         CSeries& cumulativeFlow, int32_t start, int32_t signalN);

// Money flow by the typical price tp = (H + L + C) / 3: after the first bar
// with high, low and close present, each bar with all four present has the
// positive flow V * tp when tp rose, the negative flow when it fell (the other
// 0, both 0 when equal). Once n bars have flows, P and N are the sums of the
// positive and negative flows of the bar and the n - 1 flow bars before it;
// positiveRatio = P / N, negativeRatio = N / P, each 0 when its divisor is.
int32_t CalcQMFSeries(const CSeriesView& high, const CSeriesView& low, const CSeriesView& close,
                      const CSeriesView& volume, CSeries& positiveFlow, CSeries& negativeFlow,
                      CSeries& positiveRatio, CSeries& negativeRatio, int32_t start, int32_t n);

// Money flow by the close location ((C - L) - (H - C)) / (H - L) (0 when H
// equals L) of every bar with all four present: positive flow V * clv when
// it is above 0, negative flow -V * clv when below; the ratios as above.
int32_t CalcQMFSeriesAlt(const CSeriesView& high, const CSeriesView& low, const CSeriesView& close,
                         const CSeriesView& volume, CSeries& positiveFlow, CSeries& negativeFlow,
                         CSeries& positiveRatio, CSeries& negativeRatio, int32_t start, int32_t n);
