#pragma once

#include <cstdint>

#include "plotmere/core/series/series.h"

// Bands around an average of the price. Each leaves bars without a value
// untouched, never writes outside an output's capacity and returns the
// source count.

// Bollinger bands: average = simple average of src over n present values;
// upper/lower = average +/- k * sqrt(s / (n - 1)), s summing the squared
// deviations from this bar's average of the bar's value and the present values
// of the n - 1 bars before it (a sample deviation). end 0 means bar n - 1;
// with n < 2 there is no deviation and no band.
int32_t CalcBollingerSeries(const CSeriesView& src, CSeries& average, CSeries& upper,
                            CSeries& lower, int32_t end, int32_t n, double k);

// Envelope: average = the moving average of the given type (0 simple, 1
// exponential, 2 weighted) written at bar + offset; upper = m + m * percentUp
// %, lower = m - m * percentDown %. The band counts follow the average's.
int32_t CalcEnvelopeSeries(const CSeriesView& src, CSeries& average, CSeries& upper, CSeries& lower,
                           int32_t start, int32_t n, int32_t offset, int32_t averageType,
                           double percentUp, double percentDown);

// Acceleration bands over the last n bars with high, low and the third input
// present: with w = (H - L) / ((H + L) / 2), upper = mean of H * (1 + 2w),
// lower = mean of L * (1 - 2w), middle = mean of the third input. A bar with
// H + L = 0 has no w: it is left out of the means and gets the no-value
// marker. Counts = the shortest input's count.
int32_t CalcAccBandsSeries(const CSeriesView& high, const CSeriesView& low,
                           const CSeriesView& third, CSeries& upper, CSeries& lower,
                           CSeries& middle, int32_t start, int32_t n);
