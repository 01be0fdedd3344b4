#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>

#include "plotmere/core/math/bounded_output.h"

namespace math_detail {

// Empties the slots from .. to - 1 that lie inside the output's capacity.
inline void ClearSlots(CSeries& s, int64_t from, int64_t to) {
    const BoundedOutput out(s);
    for (int64_t i = std::max<int64_t>(from, 0); i < to; ++i) out.Put(i, kNoValue);
}

// A recalculation (start > 0) rewrites every bar from start on. A bar that a
// run from scratch leaves empty (a zero denominator, a pivot that is gone)
// must not keep what an earlier run wrote there for a passing tick, so those
// slots are emptied first. A run from scratch leaves the slots as they are.
inline void ClearRecomputedBars(std::initializer_list<CSeries*> outputs, int32_t start,
                                int32_t count) {
    if (start <= 0) return;
    for (CSeries* s : outputs) ClearSlots(*s, start, count);
}

}  // namespace math_detail
