/*
 * Reports the library version as two numbers or one packed word, and tells from a registry value
 * whether the terminal has a user recorded.
 */
#include <cstdlib>

#include "kqoapi/api/small_exports.h"
#include "kqoapi/monitor/peer_version.h"
#include "kqoapi/registry/registry_reader.h"

namespace {

constexpr int kMajorVersion = 1;
constexpr int kMinorVersion = 17;
constexpr long kUserUuidSize = 256;

}  // namespace

extern "C" void kqo_getversion(int* major, int* minor) {
    if (major != nullptr) *major = kMajorVersion;
    if (minor != nullptr) *minor = kMinorVersion;
}

extern "C" int kqo_get_library_version() {
    return kqoapi::PeerVersion(kMajorVersion, kMinorVersion, 0, 0);
}

// The vendor's terminal records its user there while it runs and -1 when it has none.
extern "C" int kqo_is_open_ostrane_running() {
    char text[kUserUuidSize];
    if (kqoapi::RegistryReadValue(kqoapi::RegistryRoot::LocalMachine, kqoapi::kUserInfoKey,
                                  "USERUUID", text, sizeof text) != 0)
        return 0;
    // Text that doesn't start with a number reads as 0 and so counts as running; only a failed
    // read or a leading -1 gives 0.
    return std::strtol(text, nullptr, 10) == -1 ? 0 : 1;
}
