#pragma once

namespace platform {

// The operating system's version: the kernel release's first three numbers (0 where missing).
struct SystemVersion {
    int major = 0;
    int minor = 0;
    int build = 0;
};

SystemVersion GetSystemVersion();

}  // namespace platform
