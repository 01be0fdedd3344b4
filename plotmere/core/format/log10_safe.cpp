/*
 * Replaces an input of 0 or below before taking the logarithm; NaN fails that comparison and stays
 * NaN.
 */
#include "plotmere/core/format/log10_safe.h"

#include <cmath>

#include "plotmere/core/series/no_value.h"

double Log10Safe(double x) {
    return std::log10(x <= 0 ? kNoValue : x);
}
