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

// BarsSinceCrossOver (BarsSinceCrossUnder) for a caller that asks again and
// again at the same or a later bar (a script's CrossedOver on every bar, its
// last bar on every tick), at O(1) a call with the values of the scan: the
// latest bar where a was not above b is followed as bars come, so a call
// reads only the bars since the last. An earlier bar, a reach below what was
// searched or an input that got shorter searches again. Bars before the
// latest one asked about are taken as they were read then.
class RunningCross {
public:
    explicit RunningCross(bool over) : m_over(over) {}

    int32_t At(const CSeriesView& a, const CSeriesView& b, int32_t bar, int32_t lookback);

private:
    bool Above(double x, double y) const { return m_over ? x > y : x < y; }
    bool NotAboveAt(const CSeriesView& a, const CSeriesView& b, int32_t i) const;

    bool m_over;
    int32_t m_searched = -1;  // bars floor .. searched - 1 were searched; -1: none yet
    int32_t m_floor = 0;
    int32_t m_recent = -1;  // the latest of them where a was not above b (both present), or -1
    int32_t m_countA = 0;
    int32_t m_countB = 0;
};
