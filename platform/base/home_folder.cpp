/*
 * Reads $HOME afresh on each call, with "." as the fallback.
 */
#include "platform/base/home_folder.h"

#include <cstdlib>

namespace platform {

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    return home != nullptr && *home != '\0' ? home : ".";
}

}  // namespace platform
