#pragma once

#include <cstdint>

#include "plotmere/core/series/series_view.h"

// Single values over a window of the last n present values ending at bar end.
// Short data gives the no-value marker.

// The exponential average (factor 2/(n+1), seeded with the mean of the first
// n present values) at the last bar; the marker with fewer than n present
// values.
double CalcEMALast(const CSeriesView& series, int32_t n);

// Sample standard deviation of the last n present values ending at end; the
// marker with fewer than n present values or n < 2.
double SampleStdDev(const CSeriesView& series, int32_t end, int32_t n);

// Sum of the last n present values ending at end.
double CalcSum(const CSeriesView& series, int32_t end, int32_t n);

// The largest (smallest) of at most n present values ending at end, whatever
// its sign; the marker when there is none.
double CalcHighest(const CSeriesView& series, int32_t end, int32_t n);
double CalcLowest(const CSeriesView& series, int32_t end, int32_t n);
