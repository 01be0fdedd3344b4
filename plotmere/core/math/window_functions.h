#pragma once

#include <cstdint>
#include <deque>

#include "plotmere/core/series/series.h"

// Single values over a window of the last n present values ending at bar end.
// Short data gives the no-value marker.

// The exponential average (factor 2/(n+1), seeded with the mean of the first
// n present values) at the last bar; the marker with fewer than n present
// values.
double CalcEMALast(const CSeriesView& series, int32_t n);

// Sample standard deviation of the last n present values ending at end; the
// marker with fewer than n present values or n < 2.
double SampleStdDev(const CSeriesView& series, int32_t end, int32_t n);

// SampleStdDev at every bar from start on (from the first bar a previous run
// did not reach, when that lies earlier) that fits in dst's capacity; sets
// dst's count to the source's and returns it.
int32_t CalcStdDevSeries(const CSeriesView& src, CSeries& dst, int32_t start, int32_t n);

// Sum of the last n present values ending at end.
double CalcSum(const CSeriesView& series, int32_t end, int32_t n);

// The largest (smallest) of at most n present values ending at end, whatever
// its sign; the marker when there is none.
double CalcHighest(const CSeriesView& series, int32_t end, int32_t n);
double CalcLowest(const CSeriesView& series, int32_t end, int32_t n);

// CalcHighest (CalcLowest) for a caller that asks again and again at the same
// or a later end (a script's Max on every bar, its last bar on every tick), at
// amortised O(1) a call with the values of the scan: the present values before
// the last end asked for are kept as the queue of those no later one beats, so
// a call reads only the bars since. An earlier end, another n or a series
// that got shorter starts over with a scan. Values of bars before the last end
// are taken as they were read then; the end's own value is read on every call.
class RunningExtreme {
public:
    explicit RunningExtreme(bool highest) : m_highest(highest) {}

    double At(const CSeriesView& series, int32_t end, int32_t n);

private:
    struct Candidate {
        int32_t bar;
        double value;
    };
    bool Beats(double x, double y) const { return m_highest ? x > y : x < y; }
    void Rebuild(const CSeriesView& series, int32_t end, int32_t n);
    // Adds bar `bar`'s value to the window, the oldest leaving past n values.
    void Push(const CSeriesView& series, int32_t bar);

    bool m_highest;
    int32_t m_n = 0;
    int32_t m_end = -1;    // the window holds present values of bars before it; -1: none yet
    int32_t m_count = 0;   // the series' count at the last call
    int32_t m_held = 0;    // present values in the window, at most n
    int32_t m_oldest = 0;  // the bar of the oldest of them
    std::deque<Candidate> m_candidates;  // the window's values no later one beats, oldest first
};
