#pragma once

namespace kqoapi {

// Value types, numbered as the registry numbers them.
inline constexpr int kRegSz = 1;
inline constexpr int kRegDword = 4;

// Sets a value below the per-user root in terminal-services mode, else below the machine root.
// A string takes size bytes of data up to its first NUL; a DWORD takes 4 bytes. Returns 0,
// -4 for a null subkey, name or data, -2 when the value can't be stored.
int RegistryWriteValue(const char* subkey, int valueType, const char* valueName, const void* data,
                       long size);

}  // namespace kqoapi
