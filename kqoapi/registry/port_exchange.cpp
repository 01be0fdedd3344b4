/*
 * Writes and reads back one port number under the current user's parameters key in the registry
 * store. Both functions load the store before using it and trace the step that failed. Both return
 * 0 on failure, so a stored port of 0 looks the same to a reader as a missing one.
 */
#include "kqoapi/registry/port_exchange.h"

#include <cerrno>
#include <cstdint>
#include <string>

#include "kqoapi/registry/registry_store.h"
#include "kqoapi/trace/trace.h"

namespace kqoapi {
namespace {

// The registry's "file not found", reported when the key or the value is missing.
constexpr int kErrorFileNotFound = 2;

std::string PortSection() {
    return RegistrySection(RegistryRoot::CurrentUser, kKqoCommParametersKey);
}

}  // namespace

int bMonitorWritePortOnTermServer(long port) {
    platform::ProfileStore& store = RegistryStore();
    store.Load();
    if (!store.SetInt(PortSection(), "Port", static_cast<std::uint32_t>(port))) {
        bTrace(0,
               "bMonitorWritePortOnTermServer: !!! Cannot open "
               "\\HKCU\\SOFTWARE\\Ostrane L.P.\\KQOComm\\Parameters key in registry: %i !!!\n",
               kErrorFileNotFound);
        return 0;
    }
    // Cleared so that the trace below can't show an error left by an earlier call; if Save fails
    // without setting errno, it shows 0.
    errno = 0;
    if (!store.Save()) {
        bTrace(0,
               "bMonitorWritePortOnTermServer: !!! Cannot set "
               "\\HKCU\\SOFTWARE\\Ostrane L.P.\\KQOComm\\Parameters\\Port value in registry: "
               "%i !!!\n",
               errno);
        return 0;
    }
    return 1;
}

int bMonitorReadPortOnTermServer() {
    platform::ProfileStore& store = RegistryStore();
    store.Load();
    const std::string section = PortSection();
    // Missing key and missing value give the same result and error number; the separate check only
    // lets the trace tell them apart.
    if (!store.HasSection(section)) {
        bTrace(0,
               "bMonitorReadPortOnTermServer: !!! Cannot open "
               "\\HKCU\\SOFTWARE\\Ostrane L.P.\\KQOComm\\Parameters key in registry: %i !!!\n",
               kErrorFileNotFound);
        return 0;
    }
    const auto port = store.GetInt(section, "Port");
    // A value that isn't a DWORD is as unusable as a missing one.
    if (!port || *port < 0 || *port > UINT32_MAX) {
        bTrace(0,
               "bMonitorReadPortOnTermServer: !!! Cannot query "
               "\\HKCU\\SOFTWARE\\Ostrane L.P.\\KQOComm\\Parameters\\Port value from registry: "
               "%i !!!\n",
               kErrorFileNotFound);
        return 0;
    }
    return static_cast<int>(*port);
}

}  // namespace kqoapi
