#pragma once

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "kqoapi/monitor/wire_words.h"

namespace kqoapi {

// The library's no-value markers; every conversion passes them through unchanged.
inline constexpr double kMissingDouble = -1073741824.0;
inline constexpr std::int32_t kMissingInt = static_cast<std::int32_t>(0xC0000000u);

// CleanFloat for the values its fast path doesn't keep.
double CleanFloatRounded(double value);

// Widens a 4-byte float to the decimal price it stands for: multiples of 1/256 below 1000 are
// kept, anything else is rounded to 6 significant digits below 1000 and 7 from 1000 on.
// Every tick's price passes here, so the common case is decided inline.
inline double CleanFloat(double value) {
    // Below 1000 the scaled value is far inside the integers a double holds exactly, so
    // truncation tells a whole number as floor does. NaN and the markers fail the first test.
    if (std::fabs(value) < 1000.0) {
        const double scaled = value * 256.0;
        if (scaled == static_cast<double>(static_cast<std::int64_t>(scaled))) return value;
    }
    return CleanFloatRounded(value);
}

// Rounds half away from zero to 4 decimals below 1000, 3 below 10000, 2 below 100000, 1 below
// 1000000 and none from there on; the comparison is on the signed value.
double DecimalRound(double value);

// IBM System/360 hexadecimal float (bytes in network order) to IEEE single. A value outside the
// range of normal singles gives the bit pattern 0x7FA00000, a NaN.
inline float IbmToSingle(const unsigned char* bytes) {
    const auto word = static_cast<std::uint32_t>(ReadNetworkWord(bytes));
    const std::uint32_t fraction = word & 0xFFFFFFu;
    if (fraction == 0) return 0.0f;
    const int exponent = static_cast<int>((word >> 24) & 0x7F) - 64;
    // Exact in a double: a 24-bit fraction times a power of two, 2^-280 to 2^228, which a
    // double holds as a normal number.
    const auto scale =
        std::bit_cast<double>(static_cast<std::uint64_t>(1023 + 4 * exponent - 24) << 52);
    const double magnitude = static_cast<double>(fraction) * scale;
    if (magnitude > FLT_MAX || magnitude < FLT_MIN) return std::bit_cast<float>(0x7FA00000u);
    const auto single = static_cast<float>(magnitude);
    return (word & 0x80000000u) != 0 ? -single : single;
}

inline float ReadNetworkFloat(const unsigned char* bytes) {
    return std::bit_cast<float>(static_cast<std::uint32_t>(ReadNetworkWord(bytes)));
}

inline double ReadNetworkDouble(const unsigned char* bytes) {
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits = bits << 8 | bytes[i];
    return std::bit_cast<double>(bits);
}

inline std::int16_t ReadNetworkShort(const unsigned char* bytes) {
    return static_cast<std::int16_t>(bytes[0] << 8 | bytes[1]);
}

inline void WriteHostDouble(unsigned char* p, double value) {
    std::memcpy(p, &value, sizeof value);
}

inline double ReadHostDouble(const unsigned char* p) {
    double value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

}  // namespace kqoapi
