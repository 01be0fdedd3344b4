#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Stand-in for the machine-wide registry values the program reads but never
// writes (such as the time-zone keys). This platform has no such store, so
// every key is "not found" unless a test has injected a value.
std::optional<std::vector<uint8_t>> ReadMachineValue(const std::string& key,
                                                     const std::string& name);

void SetMachineValueForTesting(const std::string& key, const std::string& name,
                               std::vector<uint8_t> bytes);
void ClearMachineValuesForTesting();

}  // namespace platform
