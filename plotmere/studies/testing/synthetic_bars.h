#pragma once

#include <cstdint>
#include <vector>

class CDataSeries;

namespace study_kit {

// Bars as a data series holds them: a time value and open, high, low, close
// and volume per bar, the no-value marker for a missing value.
struct SyntheticBars {
    int32_t interval = -1;
    std::vector<int32_t> dates;
    std::vector<double> open, high, low, close, volume;

    int32_t Size() const { return static_cast<int32_t>(dates.size()); }
};

// Reproducible bars for studies to chew on: a random walk around 100 with a
// high above and a low below it and whole-number volumes, single missing
// values in every array, one run of nine bars missing everything, and one
// flat run of twenty bars (open = high = low = close, the same volume) on
// which ranges and deviations are zero. Dates are weekdays from 2020-01-02:
// one a day for the daily interval (-1), else the interval's minutes across
// 09:30-16:00. Counts below 40 have no hole and no flat run.
SyntheticBars MakeSyntheticBars(int32_t count, uint32_t seed, int32_t interval = -1);

// The same walk with every value present: no hole, no flat run, no missing
// value, for tests that look at the last bars.
SyntheticBars MakeCompleteBars(int32_t count, uint32_t seed, int32_t interval = -1);

// The bars folded into a coarser interval as a feed builds them: one bar a
// period (the interval's minutes counted from midnight, day, week from
// Monday, month, quarter, year) dated like the period's first bar, with the
// first present open, the highest high, the lowest low, the last present
// close and the sum of the present volumes, each missing only where the
// whole period is. So a bar joining a period can make a folded value appear
// but never vanish. No bars for an interval that is not coarser.
SyntheticBars FoldToInterval(const SyntheticBars& bars, int32_t interval);

// The bars less those at the indexes `drop`, as a series of another symbol
// lacks some of the chart's bars.
SyntheticBars WithoutBars(const SyntheticBars& bars, const std::vector<int32_t>& drop);

// The bars a data series holds now.
SyntheticBars BarsOf(const CDataSeries& series);

}  // namespace study_kit
