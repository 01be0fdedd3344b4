#pragma once

#include <cstdint>

namespace math_detail {

// Bollinger bands of many bars at once in the lanes eight doubles wide. For
// the windows of n values (n >= 2) beginning at values[0], values[1], ...,
// the window beginning at values[i] ending at bar i's own value, and the
// means means[0], means[1], ...: where bar i's mean and value are present, dev
// = sqrt(squares / (n - 1)) * k, squares summing the squared deviation of the
// bar's value from its mean and then those of the window's other present
// values from the oldest on, and upper[i] = mean + dev, lower[i] = mean - dev;
// other bars keep what upper and lower hold. Handles whole groups of lanes and
// returns how many of the count bars it did (none without the unit); the
// caller does the rest.
int32_t BandsOf(const double* values, int32_t count, int32_t n, const double* means, double k,
                double* upper, double* lower);

}  // namespace math_detail
