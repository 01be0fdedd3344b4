/*
 * Gives the process id as a plain int, taken from getpid.
 */
#include "platform/base/process/current_process.h"

#include <unistd.h>

namespace platform {

int CurrentProcessId() {
    return static_cast<int>(getpid());
}

}  // namespace platform
