#pragma once

#include <cstdint>

#include "plotmere/core/series/series.h"

// Adaptive moving average with the fast and slow factors 2/(fast+1) and
// 2/(slow+1). Seeded with the mean of the first n present values (the seed is
// not written); each later present value x moves the average by sc^2 where
// sc = slow + er * (fast - slow), er = (x - value n bars back) / the sum of
// the absolute changes over the last n present values, and er = 1 when either
// is 0. The efficiency ratio keeps its sign: charts saved with these values
// rely on it. start > 0 continues from dst's last value before start with the
// outputs of a run from scratch. Sets dst's count to the source count and
// returns it.
int32_t CalcAMASeries(const CSeriesView& src, CSeries& dst, int32_t start, int32_t n, int32_t fast,
                      int32_t slow);

// The adaptive average's window and value as they stood before the last bar a
// run visited. The form that keeps it resumes a run starting at that bar or
// later from it, at O(1) a bar instead of replaying from the window's last
// anchor, with the same values; any other start rebuilds as the plain form
// does. The caller keeps one state per source, parameters and output.
// The window: the last n present values, their absolute changes summed, the
// newest, and the oldest with the bar after it, from where the next value to
// leave is searched. Until n values were seen the sum of the values builds
// the seed.
struct AmaWindowValues {
    int32_t held = 0;
    double values = 0.0;
    double volatility = 0.0;
    double newest = 0.0;
    double leaving = 0.0;
    int32_t cursor = 0;
};
struct AmaState {
    int32_t bar = -1;  // none yet
    int32_t n = 0;
    int32_t fast = 0;
    int32_t slow = 0;
    double ama = 0.0;
    AmaWindowValues window;
};
int32_t CalcAMASeries(const CSeriesView& src, CSeries& dst, int32_t start, int32_t n, int32_t fast,
                      int32_t slow, AmaState& state);
