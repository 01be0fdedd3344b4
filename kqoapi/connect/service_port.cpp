/*
 * Finds the comm service's TCP port by its service name, unless a replacement lookup is set, which
 * then answers instead.
 */
#include "kqoapi/connect/service_port.h"

#include "platform/base/net/service_entry.h"

namespace kqoapi {
namespace {

ServicePortLookup g_lookup = nullptr;

}  // namespace

int LookUpCommServicePort() {
    if (g_lookup != nullptr) return g_lookup();
    return platform::LookUpServicePort("OstraneComm", "tcp");
}

void SetServicePortLookup(ServicePortLookup lookup) {
    g_lookup = lookup;
}

}  // namespace kqoapi
