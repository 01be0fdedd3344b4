#pragma once

namespace platform {

// The operating system's id of the running process.
int CurrentProcessId();

}  // namespace platform
