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
