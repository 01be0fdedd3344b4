#pragma once

#include <cstdint>

namespace math_detail {

// LinearFitsOf's line ends (window_lanes.h), without the errors, with eight
// doubles a register: none without the AVX-512 unit.
int32_t LinearFitsInEightLanes(const double* values, int32_t count, int32_t n, double* line);

}  // namespace math_detail
