#pragma once

#include <cstdint>

#include "plotmere/core/math/bounded_output.h"

namespace math_detail {

// Functions that keep caller-held state save, on the last bar they visit, the
// state as it stood before that bar; the output's count tells which bar that
// was. A run may start there or later (replaying from there), never earlier:
// an earlier start, a state marked unusable or an output whose count does not
// fit falls back to a run from scratch. Returns the bar to begin at, 0 for
// from scratch.
inline int32_t ResumeFromSavedState(const CSeries& out, int32_t start, int32_t count,
                                    bool stateUsable) {
    if (start <= 0 || !stateUsable) return 0;
    const int64_t saved = CoveredEnd(out, 0) - 1;
    if (saved < 1 || saved > start || saved >= count) return 0;
    return static_cast<int32_t>(saved);
}

}  // namespace math_detail
