#pragma once

#include <optional>

#include "platform/base/system_time.h"

namespace platform {

// The current local date and time (from the system clock and local zone).
SystemTime LocalNow();
// LocalNow with the time of day cleared.
SystemTime Today();

// Tests pin "now" to a fixed local time; nullopt returns to the system clock.
void SetLocalNowForTesting(std::optional<SystemTime> now);

}  // namespace platform
