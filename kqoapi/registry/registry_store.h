#pragma once

#include <string>
#include <string_view>

#include "platform/base/profile_store.h"

namespace kqoapi {

// The keys the library reads and writes, below either root.
inline constexpr char kOstraneKey[] = "SOFTWARE\\Ostrane L.P.";
inline constexpr char kKqoCommKey[] = "SOFTWARE\\Ostrane L.P.\\KQOComm";
inline constexpr char kKqoCommParametersKey[] = "SOFTWARE\\Ostrane L.P.\\KQOComm\\Parameters";
inline constexpr char kUserInfoKey[] = "SOFTWARE\\Ostrane L.P.\\User Info";
inline constexpr char kFieldTableKey[] = "SOFTWARE\\Ostrane L.P.\\Field Table";

// The machine-wide and the per-user root; per-user keys matter only on terminal servers.
enum class RegistryRoot { LocalMachine, CurrentUser };

// Section name of a key below a root, e.g. "HKEY_LOCAL_MACHINE\SOFTWARE\Ostrane L.P.\User Info".
std::string RegistrySection(RegistryRoot root, std::string_view subkey);

// The library's own store, "kqoapi-registry.ini" in the configuration folder. Other processes
// of the user (other clients, the communication service) may share the file, so callers reload
// it before reading and load, change and save it in one go when writing.
platform::ProfileStore& RegistryStore();

// Tests point the store at a temporary folder; an empty folder restores the default.
void SetRegistryFolder(const std::string& folder);

}  // namespace kqoapi
