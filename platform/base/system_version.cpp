/*
 * Takes the kernel release text from uname and parses its leading numbers; if uname fails, all
 * stay 0.
 */
#include "platform/base/system_version.h"

#include <sys/utsname.h>

#include <cstdio>

namespace platform {

SystemVersion GetSystemVersion() {
    SystemVersion version;
    utsname name{};
    if (::uname(&name) != 0) return version;
    // Parsing stops at the first mismatch: "6.8-rc1" gives 6 and 8 and leaves build at 0.
    std::sscanf(name.release, "%d.%d.%d", &version.major, &version.minor, &version.build);
    return version;
}

}  // namespace platform
