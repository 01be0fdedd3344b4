#pragma once

#include <cstdint>

namespace kqoapi {

inline constexpr int kFirstServiceCode = -64;
inline constexpr int kLastServiceCode = 70;
inline constexpr int kServiceCodeCount = kLastServiceCode - kFirstServiceCode + 1;

// Property bits of a service code.
inline constexpr std::uint32_t kServiceKeepsDescription = 0x08;  // in the compact header
inline constexpr std::uint32_t kServiceNoSecureReserve = 0x40;

constexpr bool HasServiceEntry(std::int32_t code) {
    return code >= kFirstServiceCode && code <= kLastServiceCode;
}

// Index of a service code in the per-service tables and counters.
constexpr int ServiceIndex(std::int32_t code) {
    return code - kFirstServiceCode;
}

// The property word of a service code; 0 for codes without an entry.
std::uint32_t ServiceProperties(std::int32_t code);

}  // namespace kqoapi
