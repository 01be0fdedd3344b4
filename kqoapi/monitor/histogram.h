#pragma once

#include <cstdint>

namespace kqoapi {

// A chart of per-second values through the trace: 32 rows, one column a second, with a
// total and the largest value.
void PrintHistogram(const long* values, long seconds, std::int64_t start);

}  // namespace kqoapi
