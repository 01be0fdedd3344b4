/*
 * Rounds prices by scaling them with a power of ten, rounding to a whole number and scaling back;
 * zero and the missing marker return early.
 */
#include "kqoapi/reply/number_forms.h"

#include <cmath>

namespace kqoapi {

double CleanFloatRounded(double value) {
    if (value == 0.0 || value == kMissingDouble || std::isnan(value)) return value;
    // The power of ten of an infinity divides down to 0.
    if (std::isinf(value)) return 0.0;
    const double magnitude = std::fabs(value);
    if (magnitude < 1000.0 && value * 256.0 == std::floor(value * 256.0)) return value;
    const double target = magnitude < 1000.0 ? 100000.0 : 1000000.0;
    double scale = 1.0;
    // The two loops bring scale * magnitude to at least target but below ten times it: 12345678
    // gets scale 0.1, rounds to 1234568 and comes back as 12345680.
    while (scale * magnitude > target) {
        scale /= 10.0;
        if (scale == 0.0) return 0.0;
    }
    while (scale * magnitude < target) scale *= 10.0;
    // A value so tiny that its scale overflows to infinity is returned unrounded.
    if (!std::isfinite(scale)) return value;
    double result = std::floor(value * scale + 0.5) / scale;
    if (scale < 1.0) result = std::floor(result + 0.5);
    return result;
}

double DecimalRound(double value) {
    if (value == 0.0 || value == kMissingDouble) return value;
    double factor = 1.0;
    if (value < 1000.0) {
        factor = 10000.0;
    } else if (value < 10000.0) {
        factor = 1000.0;
    } else if (value < 100000.0) {
        factor = 100.0;
    } else if (value < 1000000.0) {
        factor = 10.0;
    }
    return std::round(value * factor) / factor;
}

}  // namespace kqoapi
