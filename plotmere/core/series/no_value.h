#pragma once

#include <limits>

// The shared marker of a missing value in every series, quote field and study
// output: the smallest normal double. Files and the data-feed adapter carry
// it as a value, so it must stay exactly this number.
inline constexpr double kNoValue = std::numeric_limits<double>::min();

inline constexpr bool IsNoValue(double v) {
    return v == kNoValue;
}
