#pragma once

#include <cstdint>

#include "plotmere/core/series/series_view.h"

// Bars from bar back to the last cross of a above b (below b), looked for
// down to bar - lookback; -1 when a is not above (below) b at the latest bar
// where both are present, or no cross lies in reach.
int32_t BarsSinceCrossOver(const CSeriesView& a, const CSeriesView& b, int32_t bar,
                           int32_t lookback);
int32_t BarsSinceCrossUnder(const CSeriesView& a, const CSeriesView& b, int32_t bar,
                            int32_t lookback);
