#pragma once

#include <cstdint>

#include "plotmere/core/series/series.h"

// Typical price (H + L + third) / 3 on every bar, and its move: tp - the
// previous complete bar's low when tp rose or held, else the previous tp -
// this bar's low; missing on the first complete bar. A bar missing any input
// gets the no-value marker in both outputs. Counts = the shortest input's.
void CalcTypicalPriceMoveSeries(const CSeriesView& high, const CSeriesView& low,
                                const CSeriesView& third, CSeries& typicalPrice, CSeries& move);

// Volatility bands around a double exponential average of the typical price:
// upper = EMA2 + smoothed move, lower = EMA2 - smoothed move * lowerRatio,
// median = the simple average of EMA1; the smoothed move is the EMA of the
// move summed over nMove present values, / nMove * factor. The first 3 * nAvg
// + 2 * nMove + 1 bars, and bars missing a term, get the no-value marker in
// all three outputs. The scratch outputs hold the steps in between. Computes
// the whole series on every call.
void CalcVolatilityBandsSeries(const CSeriesView& source, const CSeriesView& high,
                               const CSeriesView& low, CSeries& typicalPrice, CSeries& move,
                               CSeries& averageMove, CSeries& smoothedMove, CSeries& lowerWidth,
                               CSeries& ema1, CSeries& ema2, CSeries& upper, CSeries& lower,
                               CSeries& median, int32_t nAvg, int32_t nMove, double factor,
                               double lowerRatio);
