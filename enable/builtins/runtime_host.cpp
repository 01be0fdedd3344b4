/*
 * Gives the fallback behaviour of a host, and one shared instance built at the first
 * DefaultRuntimeHost call.
 */
#include "enable/builtins/runtime_host.h"

#include "platform/base/wall_clock.h"

namespace enable {

platform::SystemTime RuntimeHost::Now() {
    return platform::LocalNow();
}

int RuntimeHost::MessageBox(std::string_view, int, std::string_view) {
    return 1;
}

void RuntimeHost::Print(std::string_view) {}

RuntimeHost& DefaultRuntimeHost() {
    static RuntimeHost host;
    return host;
}

}  // namespace enable
