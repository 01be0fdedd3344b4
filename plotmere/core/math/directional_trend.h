#pragma once

#include <cstdint>

#include "plotmere/core/series/series.h"

namespace math_detail {

struct TrendColours {
    CSeries* out;
    double risingPositive, fallingPositive, fallingNegative, risingNegative;
    double threshold;
};

// The directional trend index of CalcDTISeries, with the QTD colours when
// colours is given.
int32_t RunDirectionalTrend(const CSeriesView& high, const CSeriesView& low, CSeries& dst,
                            const TrendColours* colours, int32_t start, int32_t nA, int32_t nB,
                            int32_t nC, double state[6]);

}  // namespace math_detail
