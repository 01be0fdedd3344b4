#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/base/profile_store.h"

// Binary values of the profile, kept as text: the size, ':' and two
// upper-case hex digits a byte ("4:2C000000").

// The stored bytes when the value exists, is well formed and holds exactly
// `size` bytes; nothing otherwise.
std::optional<std::vector<uint8_t>> ReadProfileBinary(const platform::ProfileStore& profile,
                                                      std::string_view section,
                                                      std::string_view key, size_t size);
// False when the profile can't take the name.
bool WriteProfileBinary(platform::ProfileStore& profile, std::string_view section,
                        std::string_view key, std::span<const uint8_t> data);
