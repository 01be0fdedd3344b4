#pragma once

namespace platform {

// Whether the process runs in a terminal-services (remote desktop) session whose users each
// need their own settings. Linux desktops have no such session kind.
bool IsTerminalServicesSession();

}  // namespace platform
