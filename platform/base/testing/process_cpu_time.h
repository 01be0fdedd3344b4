#pragma once

#include <cstdint>

namespace platform {

// User and system processor time the whole process has used so far, in
// milliseconds: what a test reads before and after a wait to tell a loop that
// spins from one that waits.
int64_t ProcessCpuMilliseconds();

}  // namespace platform
