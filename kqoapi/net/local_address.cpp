/*
 * Finds the local host's address through its host name and remembers it for the life of the
 * process.
 */
#include "kqoapi/net/local_address.h"

#include <cstring>
#include <string>

#include "kqoapi/trace/trace.h"
#include "platform/base/net/socket_calls.h"
#include "platform/base/process/current_process.h"

namespace kqoapi {
namespace {

std::int64_t g_address = 0;
bool g_known = false;

}  // namespace

std::int64_t GetIPaddr() {
    if (g_known) return g_address;
    const long pid = platform::CurrentProcessId();
    std::string name;
    if (platform::LocalHostName(&name) != 0) {
        bTrace2("GetIPaddr (pid=%li): !!! gethostname() failed after WSAStartup \n", pid);
        return -1953;
    }
    std::uint32_t address = 0;
    if (!platform::ResolveIPv4(name, &address)) {
        bTrace2("GetIPaddr (pid=%li): !!! gethostbyname() failed \n", pid);
        return -1955;
    }
    // Only a successful lookup is remembered; after a failure the next call tries again.
    g_address = address;
    g_known = true;
    return g_address;
}

std::uint32_t LoopbackAddress() {
    // Laid out as bytes, the address comes out in network order on hosts of either byte order.
    const unsigned char bytes[4] = {127, 0, 0, 1};
    std::uint32_t address;
    std::memcpy(&address, bytes, sizeof address);
    return address;
}

int kqotest_api() {
    return 0;
}

}  // namespace kqoapi
