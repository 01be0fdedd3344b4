#pragma once

#include <cstdint>

#include "plotmere/core/series/no_value.h"

namespace math_detail {

// Weights 1..n from the oldest bar of the window end - n + 1 .. end to the
// newest; a missing value keeps its weight in the denominator. A window with no
// present value has no average.
template <class R>
double WeightedAverageAt(const R& src, int32_t end, int32_t n) {
    double numerator = 0.0;
    double weight = 1.0;
    bool any = false;
    for (int32_t i = end - n + 1; i <= end; ++i, weight += 1.0) {
        const double x = src.Get(i);
        if (IsNoValue(x)) continue;
        numerator += weight * x;
        any = true;
    }
    if (!any) return kNoValue;
    const double n2 = static_cast<double>(n);
    return numerator / (n2 * (n2 + 1.0) * 0.5);
}

}  // namespace math_detail
