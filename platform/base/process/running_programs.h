#pragma once

#include <optional>
#include <string>

namespace platform {

// Whether a program of this name (compared without regard to ASCII case; the system keeps the
// first 15 characters of a name) runs under the calling user's account, the counterpart of a
// terminal-server user session. nullopt when the process list can't be read.
std::optional<bool> IsProgramRunningForUser(const std::string& name);

}  // namespace platform
