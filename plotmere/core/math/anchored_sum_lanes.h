#pragma once

#include <cstdint>

namespace math_detail {

// The simple average's stretches between anchors side by side in vector lanes.
// A stretch of bars a .. a + spacing - 1 (a an anchor) begins its running sum
// afresh from the n - 1 present values before a, so stretches do not depend on
// each other; each lane runs one stretch's additions, divisions and
// subtractions in the order a run of that stretch alone makes them, so every
// output has that run's bits.
//
// Works whole groups of stretches from the anchor first on, as long as a group
// ends at or before end (values 0 .. end - 1 are read, also before first) and
// n - 1 present values precede first; out[b - first] receives bar b's average,
// or the marker for a missing value. Returns the bar where it stopped (an
// anchor, first when it did nothing: on a machine without the vector unit or
// for windows too long for its buffers); the caller runs the rest.
int32_t AnchoredAveragesOf(const double* values, int32_t first, int32_t end, int32_t n,
                           int32_t spacing, double* out);

}  // namespace math_detail
