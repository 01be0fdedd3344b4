#pragma once

#include <cstdint>
#include <optional>

namespace platform {

// Milliseconds since an arbitrary start, never going back and, at 64 bits,
// never wrapping while the program runs (a 32-bit tick count wraps after
// 49.7 days and would turn the oldest release into the newest).
uint64_t MonotonicMilliseconds();

// Tests pin the clock to a fixed value; nullopt returns to the system clock.
void SetMonotonicMillisecondsForTesting(std::optional<uint64_t> now);

}  // namespace platform
