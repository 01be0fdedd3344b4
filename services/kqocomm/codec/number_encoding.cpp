/*
 * Converts numbers to and from the bit patterns used on the wire. IbmFromFloat scales the
 * magnitude by 16 until it fits a hexadecimal fraction and counts the steps in the exponent;
 * FloatFromIbm undoes this in double precision. The other functions clamp a count or copy the IEEE
 * bits unchanged.
 */
#include "services/kqocomm/codec/number_encoding.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace kqocomm {

int32_t SaturatedCount(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, 0, std::numeric_limits<int32_t>::max()));
}

uint32_t IeeeBits(float value) {
    return std::bit_cast<uint32_t>(value);
}

uint64_t IeeeBits(double value) {
    return std::bit_cast<uint64_t>(value);
}

uint32_t IbmFromFloat(float value) {
    if (value == 0.0f || std::isnan(value)) return 0;
    const uint32_t sign = std::signbit(value) ? 0x80000000u : 0;
    double magnitude = std::fabs(static_cast<double>(value));
    // For 100.0 two divisions by 16 give 0.390625 and exponent 66, so the result is 0x42640000.
    int exponent = 64;
    // Normalise to 1/16 <= magnitude < 1, the fraction's leading hex digit non-zero.
    while (magnitude >= 1.0 && exponent < 128) {
        magnitude /= 16.0;
        ++exponent;
    }
    while (magnitude < 1.0 / 16.0 && exponent > 0) {
        magnitude *= 16.0;
        --exponent;
    }
    // Only infinity gets here: dividing it by 16 changes nothing, so the loop runs to the limit
    // and the largest value of that sign is returned.
    if (exponent >= 128) return sign | 0x7FFFFFFFu;
    if (exponent <= 0) return 0;
    uint32_t fraction = static_cast<uint32_t>(std::lround(magnitude * 16777216.0));
    if (fraction > 0xFFFFFFu) {  // rounding carried into a new hex digit
        fraction >>= 4;
        if (++exponent >= 128) return sign | 0x7FFFFFFFu;
    }
    return sign | static_cast<uint32_t>(exponent) << 24 | fraction;
}

float FloatFromIbm(uint32_t bits) {
    const uint32_t fraction = bits & 0xFFFFFFu;
    if (fraction == 0) return 0.0f;
    const int exponent = static_cast<int>((bits >> 24) & 0x7F) - 64;
    // A base-16 exponent counts four binary places per step: 0x41100000 has fraction 1/16 and
    // exponent 1, giving 1.0.
    const double magnitude = std::ldexp(static_cast<double>(fraction) / 16777216.0, 4 * exponent);
    return static_cast<float>((bits & 0x80000000u) != 0 ? -magnitude : magnitude);
}

}  // namespace kqocomm
