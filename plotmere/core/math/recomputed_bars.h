#pragma once

#include <cstdint>
#include <initializer_list>

#include "plotmere/core/math/bounded_output.h"

namespace math_detail {

// A recalculation (start > 0) rewrites every bar from start on. A bar that a
// run from scratch leaves empty (a zero denominator, a pivot that is gone)
// must not keep what an earlier run wrote there for a passing tick, so those
// slots are emptied first. A run from scratch leaves the slots as they are.
inline void ClearRecomputedBars(std::initializer_list<CSeries*> outputs, int32_t start,
                                int32_t count) {
    if (start <= 0) return;
    for (CSeries* s : outputs) {
        const BoundedOutput out(*s);
        for (int32_t b = start; b < count; ++b) out.Put(b, kNoValue);
    }
}

}  // namespace math_detail
