/*
 * Answers false in every case, without asking the system.
 */
#include "platform/base/session_mode.h"

namespace platform {

bool IsTerminalServicesSession() {
    return false;
}

}  // namespace platform
