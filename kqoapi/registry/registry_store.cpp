/*
 * Keeps one process-wide settings store whose sections are full key paths, opened on first use in
 * the default folder unless a folder was set before.
 */
#include "kqoapi/registry/registry_store.h"

#include <memory>

namespace kqoapi {
namespace {

constexpr char kFileName[] = "kqoapi-registry.ini";

std::unique_ptr<platform::ProfileStore>& Store() {
    static std::unique_ptr<platform::ProfileStore> store;
    return store;
}

}  // namespace

std::string RegistrySection(RegistryRoot root, std::string_view subkey) {
    std::string section =
        root == RegistryRoot::CurrentUser ? "HKEY_CURRENT_USER\\" : "HKEY_LOCAL_MACHINE\\";
    section += subkey;
    return section;
}

platform::ProfileStore& RegistryStore() {
    auto& store = Store();
    if (!store) SetRegistryFolder({});
    return *store;
}

// Replaces the store object, so a reference taken from RegistryStore() earlier dangles after this
// call.
void SetRegistryFolder(const std::string& folder) {
    const std::string base = folder.empty() ? platform::DefaultConfigFolder() : folder;
    Store() = std::make_unique<platform::ProfileStore>(base + "/" + kFileName);
}

}  // namespace kqoapi
