#pragma once

#include <string>

namespace platform {

// The user's home folder from $HOME, or the current folder when it is unset or
// empty: an empty $HOME must not turn "~/.config" into "/.config".
std::string HomeFolder();

}  // namespace platform
