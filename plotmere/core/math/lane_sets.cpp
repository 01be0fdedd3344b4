/*
 * Picks the vector width as the narrower of the processor's widest and a process-wide cap that
 * LaneLimit swaps in and puts back.
 */
#include "plotmere/core/math/lane_sets.h"

#include <algorithm>
#include <atomic>

namespace math_detail {

namespace {

LaneSet MachineLanes() {
    static const LaneSet lanes = __builtin_cpu_supports("avx512f") ? LaneSet::kEight
                                 : __builtin_cpu_supports("avx2")  ? LaneSet::kFour
                                                                   : LaneSet::kNone;
    return lanes;
}

std::atomic<LaneSet> laneSetsWidest{LaneSet::kEight};

}  // namespace

LaneSet UsableLanes() {
    // With a cap of kFour, a kEight machine gives kFour and a kNone machine stays at kNone.
    return std::min(MachineLanes(), laneSetsWidest.load(std::memory_order_relaxed));
}

LaneLimit::LaneLimit(LaneSet widest) : before_(laneSetsWidest.exchange(widest)) {}

LaneLimit::~LaneLimit() {
    // Nested limits must end in reverse order, since each restores the cap it found.
    laneSetsWidest.store(before_);
}

}  // namespace math_detail
