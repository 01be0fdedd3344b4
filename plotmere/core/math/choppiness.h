#pragma once

#include <cstdint>

#include "plotmere/core/series/series.h"

// Choppiness index: on each bar with high, low and close present after the
// first present close, the true high max(H, previous close) and true low
// min(L, previous close) are written; once n such bars exist, chop =
// ln(sum of their true ranges / (highest true high - lowest true low)) /
// ln(n) * 100. A window whose range or sum of ranges is 0 gets the no-value
// marker; n < 2 computes nothing. start > 0 recomputes from that bar, reading
// the true highs and lows of earlier bars. Sets the counts to the shortest
// input's count and returns it.
int32_t CalcChopSeries(const CSeriesView& high, const CSeriesView& low, const CSeriesView& close,
                       CSeries& chop, CSeries& trueHigh, CSeries& trueLow, int32_t start,
                       int32_t n);
