#pragma once

#include <cstdint>

namespace math_detail {

// MomentumOf and RateOfChangeOf (window_lanes.h) eight bars a register, in one
// pass of loads, the change and a store: none without the AVX-512 unit.
int32_t MomentumInEightLanes(const double* back, const double* now, int32_t count, double* out,
                             double& old);
int32_t RateOfChangeInEightLanes(const double* back, const double* now, int32_t count, double* out,
                                 double& old);

}  // namespace math_detail
