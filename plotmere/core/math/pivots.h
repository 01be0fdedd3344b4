#pragma once

#include <cstdint>

#include "plotmere/core/series/series.h"

// Marks the pivots of high and low from bar start on: a present high is an
// upper pivot when every present high of the strength bars before it is
// strictly lower and no present high of the (up to) strength bars after it
// is higher, there being at least one bar after it (so the last bar never
// is one); upper[i] = high[i]. Lower pivots mirror this on low. upper's
// count becomes high's count and lower's low's. A run with start > 0 first
// empties the slots of every bar whose pivot a change from start on can
// undo (from start - strength on) and gives exactly the marks of a run from
// scratch.
void FindPivots(const CSeriesView& high, const CSeriesView& low, CSeries& upper, CSeries& lower,
                int32_t start, int32_t strength);

// Walking down from bar from to the first bar b with a price pivot whose
// window max(0, b - window) .. min(b + window, last bar) holds a present
// oscillator value: its highest value (the earliest of equal ones) is
// written to oscPivots at its bar, priceBar = b, oscBar = that bar, and the
// result is 1. 0 when no such bar is left. FindPivotLow takes the lowest.
int32_t FindPivotHigh(const CSeriesView& pricePivots, const CSeriesView& oscillator,
                      CSeries& oscPivots, int32_t from, int32_t window, int32_t& priceBar,
                      int32_t& oscBar);
int32_t FindPivotLow(const CSeriesView& pricePivots, const CSeriesView& oscillator,
                     CSeries& oscPivots, int32_t from, int32_t window, int32_t& priceBar,
                     int32_t& oscBar);

// The bar FindPivotHigh (FindPivotLow) takes for a price pivot at bar: the
// oscillator's highest (lowest) present value within window bars of it,
// clipped to the oscillator's bars, the earliest of equal ones; -1 when the
// window holds none. Writes nothing.
int32_t OscillatorPeakNear(const CSeriesView& oscillator, int32_t bar, int32_t window);
int32_t OscillatorTroughNear(const CSeriesView& oscillator, int32_t bar, int32_t window);
