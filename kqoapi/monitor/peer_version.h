#pragma once

#include <cstdint>

namespace kqoapi {

// A peer version a.b.c.d packed one byte each. Versions compare as signed integers, so a
// first part of 128 or more sorts below every other version.
constexpr std::int32_t PeerVersion(int a, int b, int c, int d) {
    return static_cast<std::int32_t>(
        static_cast<std::uint32_t>(a) << 24 | static_cast<std::uint32_t>(b) << 16 |
        static_cast<std::uint32_t>(c) << 8 | static_cast<std::uint32_t>(d));
}

inline constexpr std::int32_t kCompactHeaderVersion = PeerVersion(1, 7, 7, 0);

// Compact headers are understood from 1.7.7.0 on; 0 (unknown) gets the full form.
constexpr bool UsesCompactHeaders(std::int32_t version) {
    return version >= kCompactHeaderVersion;
}

}  // namespace kqoapi
