#pragma once

#include <cstdint>

namespace math_detail {

// The sample deviations of bars from .. end - 1 of a buffer of values (from
// >= 0), eight bars a register: out[b] for bar b is sqrt(squares / (n - 1))
// over the last n present values at or before it (n >= 2), the mean their sum
// from the newest back over n and squares their squared deviations from it
// from the oldest on; the marker with fewer than n. Returns the bars it wrote,
// from from on: all of them, or none without the AVX-512 unit.
int32_t SampleDeviationsOfBars(const double* values, int32_t from, int32_t end, int32_t n,
                               double* out);

}  // namespace math_detail
