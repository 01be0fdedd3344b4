#pragma once

#include <cstdint>

#include "plotmere/core/series/series.h"

// Channels around the price. Each leaves bars without a value untouched,
// never writes outside an output's capacity and returns the source count.

// Donchian channel: upper = the highest present high of the n bars ending at
// each bar with high and low present, lower = the lowest low, middle their
// mean, all written at bar + offset. end 0 means bar n - 1; counts = the
// shorter input's count + offset.
int32_t CalcDonchianSeries(const CSeriesView& high, const CSeriesView& low, CSeries& upper,
                           CSeries& lower, CSeries& middle, int32_t end, int32_t n, int32_t offset);

// Linear regression channel: middle = the least-squares line's value at the
// last present bar of the n bars ending at each bar, upper = middle + kUpper *
// its standard error, lower = middle + kLower * it (kLower negative for a band
// below). A window without any present value gets nothing. start 0 means bar
// n - 1.
int32_t CalcLinRegChannelSeries(const CSeriesView& src, CSeries& middle, CSeries& upper,
                                CSeries& lower, int32_t start, int32_t n, double kUpper,
                                double kLower);
