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

// The simple average's running window as it stood before the last bar a run
// visited. The form below that keeps it resumes a run starting at that bar or
// later from it, at O(1) a bar instead of replaying from the window's last
// anchor, with the same values; any other start rebuilds as the plain form
// does. The caller keeps one state per source, n and output.
// The window: the present values before the bar being added (at most n - 1),
// their sum, and the bar from which the oldest is searched.
struct SmaWindow {
    int32_t held = 0;
    double sum = 0.0;
    int32_t oldest = 0;
};
struct SmaState {
    int32_t bar = -1;  // none yet
    int32_t n = 0;
    SmaWindow window;
};
int32_t CalcSMASeries(const CSeriesView& src, CSeries& dst, int32_t start, int32_t n,
                      int32_t offset, SmaState& state);

// Factor 2/(n+1), seeded with the mean of the first n present values (the seed
// is written at the bar of the n-th); resumes from dst's last value before
// start.
int32_t CalcEMASeries(const CSeriesView& src, CSeries& dst, int32_t start, int32_t n,
                      int32_t offset);

// The exponential average's run as it stood before the last bar a run visited. The form below
// that keeps it resumes a run starting at that bar from it, at O(1) a bar: it neither reads the
// output back for the last average nor, while the seed is incomplete, the source again from bar
// 0. Any other start, a negative offset or bars the output cannot all hold run as the plain form
// does. The values are the plain form's as long as the output, and while unseeded the source,
// hold before that bar what the last run left: the caller keeps one state per source, n, offset
// and output, and drops it (EmaState{}) when anything else writes them.
struct EmaState {
    int32_t bar = -1;  // none yet
    int32_t n = 0;
    int32_t offset = 0;
    double ema = kNoValue;  // the average up to the bar before; missing until seeded
    int32_t held = 0;       // until seeded: the present values before the bar, and their sum
    double sum = 0.0;

    bool Seeded() const { return !IsNoValue(ema); }
};
int32_t CalcEMASeries(const CSeriesView& src, CSeries& dst, int32_t start, int32_t n,
                      int32_t offset, EmaState& state);

// Weights 1..n from oldest to newest over the last n bars; a missing value
// keeps its weight in the denominator. start 0 means bar n - 1; a window
// without any present value writes nothing.
int32_t CalcWMASeries(const CSeriesView& src, CSeries& dst, int32_t start, int32_t n,
                      int32_t offset);

// type 0 simple, 1 exponential, 2 weighted; any other type computes nothing
// and returns 0.
int32_t CalcMASeriesByType(const CSeriesView& src, CSeries& dst, int32_t start, int32_t n,
                           int32_t offset, int32_t type);
