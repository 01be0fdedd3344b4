#pragma once

#include <algorithm>
#include <cstdint>

namespace math_detail {

// Running window sums (the simple and the adaptive average) are rebuilt from
// the source at fixed bars. A resumed run rebuilds at the same bar and replays
// from there, so it adds and subtracts exactly what a full run did and its
// outputs match a full run bit for bit; a sum rebuilt at an arbitrary start
// would differ in the last bits from the running one.
inline int32_t AnchorSpacing(int32_t n) {
    return static_cast<int32_t>(std::clamp<int64_t>(4 * static_cast<int64_t>(n), 128, 1 << 24));
}

inline int32_t AnchorAtOrBefore(int32_t bar, int32_t spacing) {
    return bar <= 0 ? 0 : bar - bar % spacing;
}

inline int32_t NextAnchor(int32_t anchor, int32_t spacing, int32_t count) {
    return static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(anchor) + spacing, count));
}

}  // namespace math_detail
