/*
 * Writes one value in a single load, change and save pass over the shared store, which keeps the
 * time in which another process's change could be lost short. The terminal-services mode picks the
 * root, and a failed pass is repeated once.
 */
#include "kqoapi/registry/registry_writer.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "kqoapi/registry/registry_store.h"
#include "kqoapi/registry/terminal_services.h"

namespace kqoapi {
namespace {

bool Store(const std::string& section, int valueType, const char* valueName, const void* data,
           long size) {
    platform::ProfileStore& store = RegistryStore();
    store.Load();
    if (valueType == kRegDword) {
        if (size < 4) return false;
        std::uint32_t value = 0;
        std::memcpy(&value, data, sizeof value);
        return store.SetInt(section, valueName, value) && store.Save();
    }
    if (valueType == kRegSz) {
        if (size < 0) return false;
        const auto* text = static_cast<const char*>(data);
        // Stops at the first NUL or at size, whichever comes first, so unterminated data isn't
        // read past its end; "ab", NUL, "c" with size 4 stores "ab".
        const std::string value(text, strnlen(text, static_cast<std::size_t>(size)));
        return store.SetString(section, valueName, value) && store.Save();
    }
    return false;
}

}  // namespace

int RegistryWriteValue(const char* subkey, int valueType, const char* valueName, const void* data,
                       long size) {
    if (subkey == nullptr || valueName == nullptr || data == nullptr) return -4;
    const RegistryRoot root =
        TerminalServicesMode() != 0 ? RegistryRoot::CurrentUser : RegistryRoot::LocalMachine;
    const std::string section = RegistrySection(root, subkey);
    // A file another process is replacing at the same moment can fail once; one retry mirrors
    // the second attempt with wider access rights.
    if (Store(section, valueType, valueName, data, size)) return 0;
    // An unknown type or a short DWORD fails both times and also ends as -2.
    return Store(section, valueType, valueName, data, size) ? 0 : -2;
}

}  // namespace kqoapi
