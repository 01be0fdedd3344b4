#pragma once

#include <cstdint>

namespace math_detail {

// WeightedAveragesOf (window_lanes.h) with eight doubles a register: none
// without the AVX-512 unit.
int32_t WeightedAveragesInEightLanes(const double* values, int32_t count, int32_t n, double* out);

// Aroon up and down for bars from .. end - 1 (from >= n - 1, every bar below
// the inputs' counts and the outputs' capacities), eight bars a register: the
// bar of each window's highest present high (the earliest of equal ones,
// found as a search from the window's oldest bar finds it) and lowest present
// low, as 100 * (n - bars since) / n; an output slot keeps what it held where
// its window holds no present value. Returns the bars it wrote, from from on:
// none without the AVX-512 unit.
int32_t AroonsOf(const double* high, const double* low, int32_t from, int32_t end, int32_t n,
                 double* up, double* down);

}  // namespace math_detail
