#pragma once

#include "kqoapi/registry/registry_store.h"

namespace kqoapi {

// Results of a value query, numbered as the registry numbers them.
inline constexpr int kRegFileNotFound = 2;
inline constexpr int kRegInvalidParameter = 87;
inline constexpr int kRegMoreData = 234;

// Reads a value of subkey below root as text into buffer, NUL-terminated. Returns 0, or
// kRegFileNotFound when the key or the value is missing, kRegMoreData when the text and its NUL
// don't fit in size bytes, kRegInvalidParameter for a null argument or a size below 1. A missing
// key is reported as missing: taking it for success would leave callers reading a buffer
// nothing was written to.
int RegistryReadValue(RegistryRoot root, const char* subkey, const char* valueName, char* buffer,
                      long size);

}  // namespace kqoapi
