#include "kqoapi/reply/number_forms.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "kqoapi/monitor/wire_words.h"

namespace kqoapi {

double CleanFloat(double value) {
    if (value == 0.0 || value == kMissingDouble || std::isnan(value)) return value;
    // The power of ten of an infinity divides down to 0.
    if (std::isinf(value)) return 0.0;
    const double magnitude = std::fabs(value);
    if (magnitude < 1000.0 && value * 256.0 == std::floor(value * 256.0)) return value;
    const double target = magnitude < 1000.0 ? 100000.0 : 1000000.0;
    double scale = 1.0;
    while (scale * magnitude > target) {
        scale /= 10.0;
        if (scale == 0.0) return 0.0;
    }
    while (scale * magnitude < target) scale *= 10.0;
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

float IbmToSingle(const unsigned char* bytes) {
    const auto word = static_cast<std::uint32_t>(ReadNetworkWord(bytes));
    const std::uint32_t fraction = word & 0xFFFFFFu;
    if (fraction == 0) return 0.0f;
    const int exponent = static_cast<int>((word >> 24) & 0x7F) - 64;
    // Exact in a double: a 24-bit fraction times a power of two.
    const double magnitude = std::ldexp(static_cast<double>(fraction), 4 * exponent - 24);
    if (magnitude > FLT_MAX || magnitude < FLT_MIN) return std::bit_cast<float>(0x7FA00000u);
    const auto single = static_cast<float>(magnitude);
    return (word & 0x80000000u) != 0 ? -single : single;
}

float ReadNetworkFloat(const unsigned char* bytes) {
    return std::bit_cast<float>(static_cast<std::uint32_t>(ReadNetworkWord(bytes)));
}

double ReadNetworkDouble(const unsigned char* bytes) {
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits = bits << 8 | bytes[i];
    return std::bit_cast<double>(bits);
}

std::int16_t ReadNetworkShort(const unsigned char* bytes) {
    return static_cast<std::int16_t>(bytes[0] << 8 | bytes[1]);
}

void WriteHostDouble(unsigned char* p, double value) {
    std::memcpy(p, &value, sizeof value);
}

double ReadHostDouble(const unsigned char* p) {
    double value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

}  // namespace kqoapi
