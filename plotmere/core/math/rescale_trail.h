#pragma once

#include <cstdint>
#include <vector>

#include "plotmere/core/series/series.h"

// RescaleSeries carried from run to run: the trail keeps the range of the
// present values up to each bar, so that after the values change from a bar
// on it finds the whole series' range from those bars alone and, while that
// range stays where it was, maps again only those bars; a tick then costs
// the same however long the series.
class RescaleTrail {
public:
    // Leaves in dst exactly what RescaleSeries(src, dst, low, high) leaves,
    // for src whose values changed from bar start on; dst must hold what the
    // last Update wrote with the same low and high (or nothing). Runs from
    // scratch when start <= 0 or the last run did not see the bars before
    // start. Returns the first bar dst may have changed from: 0 when it
    // mapped every bar again (from scratch, or the range moved), else start.
    int32_t Update(const CSeriesView& src, CSeries& dst, double low, double high, int32_t start);
    // The lowest and highest present value of the last Update's src; the
    // no-value marker for both when it had none.
    double Min() const;
    double Max() const;
    // Forgets every run: the next Update runs from scratch.
    void Reset() { *this = {}; }

private:
    // Of the present values of bars 0 .. i.
    std::vector<double> m_min, m_max;
    // The first bar with a present value; -1 when none was seen.
    int32_t m_firstPresent = -1;
    // The range dst was last mapped with, while it is.
    bool m_mapped = false;
    double m_mappedMin = 0.0;
    double m_mappedMax = 0.0;
};
