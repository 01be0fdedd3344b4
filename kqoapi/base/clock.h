#pragma once

#include <cstdint>

namespace kqoapi {

using NowFunction = std::int64_t (*)();

// Seconds since 1970-01-01 UTC; what the library's time stamps, TimePrint and the buffer
// resize ages are measured against.
std::int64_t NowSeconds();

// Tests pin the clock; null restores the system clock.
void SetNowFunction(NowFunction now);

}  // namespace kqoapi
