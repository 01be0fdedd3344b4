/*
 * Answers a value query from a freshly loaded store, so text saved by another process is seen on
 * the next call.
 */
#include "kqoapi/registry/registry_reader.h"

#include <cstring>

namespace kqoapi {

int RegistryReadValue(RegistryRoot root, const char* subkey, const char* valueName, char* buffer,
                      long size) {
    if (subkey == nullptr || valueName == nullptr || buffer == nullptr || size < 1)
        return kRegInvalidParameter;
    platform::ProfileStore& store = RegistryStore();
    store.Load();
    const auto text = store.GetString(RegistrySection(root, subkey), valueName);
    if (!text) return kRegFileNotFound;
    // The NUL needs a byte too: 5 characters need size 6.
    if (static_cast<long>(text->size()) >= size) return kRegMoreData;
    std::memcpy(buffer, text->c_str(), text->size() + 1);
    return 0;
}

}  // namespace kqoapi
