/*
 * Reads the system clock in 100 ns ticks and splits them into seconds and nanoseconds.
 */
#include "kqoapi/groups/fnd/fndtu_systemtime.h"

#include <chrono>
#include <cstdint>
#include <ratio>

namespace OstraneLP {

fndt_TimeInterval fndtu_SystemTime::now() {
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>;
    const std::int64_t ticks =
        std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    // For example, 12345678 ticks give 1 and 234567800.
    return fndt_TimeInterval(ticks / 10000000, ticks % 10000000 * 100);
}

}  // namespace OstraneLP
