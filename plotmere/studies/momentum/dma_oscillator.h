#pragma once

#include <cstdint>

#include "plotmere/core/series/series.h"

// The displaced moving average oscillator: a price against the averages of
// the highs (upper) and the lows (lower) taken some bars earlier.
//
// For each bar from start (0: from scratch) to the price's count - 1:
//   - a price above the upper average: the oscillator is log10(price) -
//     log10(upper) (positive) and the signal 1 (buy), cleared to 0 when any
//     of the buyFilter - 1 bars before it has a negative oscillator or none;
//   - a price below the lower average: log10(price) - log10(lower)
//     (negative) and the signal 2 (sell), cleared to 0 when any of the
//     sellFilter - 1 bars before it has a positive oscillator or none;
//   - a price between the averages, or a bar whose price or averages are
//     missing or not above 0 (no logarithm): no oscillator and signal 0.
// So with filter 3 a buy shows on the third bar in a row above the upper
// average. The filters read the oscillator of bars before start as it
// stands, which is what a run from scratch gave them; every bar from start
// is written, so a run from a later start equals one from scratch.
// log10 is log2 x 0.30102999566398119523, as the study has always taken it.
// Writes stay within each output's capacity; the oscillator's count and the
// signal's (when given) become the price's count. Returns the price's count.
int32_t CalcDMAOscillator(const CSeriesView& price, const CSeriesView& upper,
                          const CSeriesView& lower, CSeries& oscillator, CSeries* signal,
                          int32_t start, int32_t buyFilter, int32_t sellFilter);
