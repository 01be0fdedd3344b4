#pragma once

#include <cstdint>

#include "plotmere/core/series/series.h"

// The simple, exponential and weighted moving averages. Each writes dst at
// bar + offset, skips missing source values, never writes outside dst's
// capacity, sets dst's count to the source count + offset and returns the
// source count. start 0 computes from scratch; start > 0 recomputes from that
// bar (or from the first bar the previous run did not reach, if earlier) and
// gives exactly the values of a run from scratch.

// Mean of the last n present values, first written at the n-th present value.
int32_t CalcSMASeries(const CSeriesView& src, CSeries& dst, int32_t start, int32_t n,
                      int32_t offset);

// Factor 2/(n+1), seeded with the mean of the first n present values (the seed
// is written at the bar of the n-th); resumes from dst's last value before
// start.
int32_t CalcEMASeries(const CSeriesView& src, CSeries& dst, int32_t start, int32_t n,
                      int32_t offset);

// Weights 1..n from oldest to newest over the last n bars; a missing value
// keeps its weight in the denominator. start 0 means bar n - 1; a window
// without any present value writes nothing.
int32_t CalcWMASeries(const CSeriesView& src, CSeries& dst, int32_t start, int32_t n,
                      int32_t offset);

// type 0 simple, 1 exponential, 2 weighted; any other type computes nothing
// and returns 0.
int32_t CalcMASeriesByType(const CSeriesView& src, CSeries& dst, int32_t start, int32_t n,
                           int32_t offset, int32_t type);
