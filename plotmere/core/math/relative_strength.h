#pragma once

#include <cstdint>

#include "plotmere/core/series/series.h"

// Relative strength index with Wilder's smoothing. The averages are seeded
// from the changes of bars 1 .. n - 1, divided by n; output begins at bar n.
// avgGain and avgLoss hold the averages as they stood before the last bar
// visited (avgGain is the no-value marker when there is none yet); a run with
// start > 0 continues from them. A bar whose two averages are both 0 (no
// movement at all) gets the no-value marker. Sets dst's count to the source
// count and returns it.
int32_t CalcRSISeries(const CSeriesView& src, CSeries& dst, int32_t start, int32_t n,
                      double& avgGain, double& avgLoss);
