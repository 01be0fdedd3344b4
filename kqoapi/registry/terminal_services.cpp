/*
 * Settles once per process whether settings live per user, which takes both a nonzero machine-wide
 * flag and a terminal session.
 */
#include "kqoapi/registry/terminal_services.h"

#include "kqoapi/registry/registry_store.h"
#include "platform/base/session_mode.h"

namespace kqoapi {
namespace {

int ComputeMode() {
    platform::ProfileStore& store = RegistryStore();
    store.Load();
    const auto useHkcu =
        store.GetInt(RegistrySection(RegistryRoot::LocalMachine, kUserInfoKey), "Use HKCU");
    if (!useHkcu || *useHkcu == 0) return 0;
    return platform::IsTerminalServicesSession() ? 1 : 0;
}

}  // namespace

int TerminalServicesMode() {
    // A flag changed later has no effect until the process restarts.
    static const int mode = ComputeMode();
    return mode;
}

}  // namespace kqoapi
