#pragma once

#include <cstdint>

#include "plotmere/core/series/series.h"

// Triple exponential average 3*e1 - 3*e2 + e3 of three chained averages with
// factor 2/(n+1), seeded in stages: e1 with the mean of the first n present
// values, e2 with the mean of e1's seed and its next n - 1 values, e3 likewise
// from e2. Output begins at the present value after e3's seed. state holds
// (e1, e2, e3) as they stood before the last bar visited (the no-value marker
// while still seeding); a run with start > 0 continues from it. Sets dst's
// count to the source count and returns it.
int32_t CalcTEMASeries(const CSeriesView& src, CSeries& dst, int32_t start, int32_t n,
                       double state[3]);
