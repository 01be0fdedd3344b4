/*
 * Lets AVX-512 paths run only when the processor has the unit and a process-wide switch is on.
 */
#include "plotmere/core/math/wide_lanes.h"

#include <atomic>

namespace math_detail {

namespace {

std::atomic<bool> wideLanesWanted{true};

}  // namespace

bool HaveWideLanes() {
    // Asked once, on the first call; the switch is read every time.
    static const bool have = __builtin_cpu_supports("avx512f");
    return have && wideLanesWanted.load(std::memory_order_relaxed);
}

void UseWideLanes(bool use) {
    wideLanesWanted.store(use, std::memory_order_relaxed);
}

}  // namespace math_detail
