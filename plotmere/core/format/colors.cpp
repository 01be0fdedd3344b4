#include "plotmere/core/format/colors.h"

#include <cmath>
#include <initializer_list>

namespace {

// The low 8 bits of the truncated product, computed without converting an
// out-of-range double to an integer.
uint8_t ScaleChannel(uint8_t channel, double factor) {
    const double product = std::trunc(channel * factor);
    if (!std::isfinite(product)) return 0;
    double low = std::fmod(product, 256.0);
    if (low < 0) low += 256.0;
    return static_cast<uint8_t>(low);
}

}  // namespace

ColorRef ScaleColor(ColorRef color, double factor) {
    ColorRef scaled = 0;
    for (const int shift : {0, 8, 16}) {
        const auto channel = static_cast<uint8_t>(color >> shift);
        scaled |= static_cast<ColorRef>(ScaleChannel(channel, factor)) << shift;
    }
    return scaled;
}
