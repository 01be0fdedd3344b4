#pragma once

#include <cstdint>

#include "plotmere/core/series/series.h"

// The crossover lines the QC studies share: the commodity channel index of
// the typical price of high, low and close over kCCILength bars, smoothed
// by a fast and a slow exponential average. The lengths are fixed.
namespace crossover {

inline constexpr int32_t kCCILength = 40;
inline constexpr int32_t kFastLength = 10;
inline constexpr int32_t kSlowLength = 40;
// The bars the lines wait for: max(fast, slow) + the CCI's length.
inline constexpr int32_t kLinesBars =
    (kFastLength > kSlowLength ? kFastLength : kSlowLength) + kCCILength;

// Where the lines go: the CCI's average of the typical price, the CCI, the
// fast and the slow line.
struct LineOutputs {
    CSeries& average;
    CSeries& cci;
    CSeries& fast;
    CSeries& slow;
};

// The CCI and both lines from `start` (0: from scratch), giving what a run
// from scratch gives.
void CalcCrossoverLines(const CSeriesView& high, const CSeriesView& low, const CSeriesView& close,
                        const LineOutputs& out, int32_t start);

}  // namespace crossover
