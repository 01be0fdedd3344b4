/*
 * Converts 32-bit words between message bytes and integers, for wire order and host order. Access
 * goes through single bytes or memcpy, so a word may start at any address.
 */
#pragma once

#include <cstdint>
#include <cstring>

namespace kqoapi {

// Words on the wire are big-endian; messages in memory hold them in host order.

inline std::int32_t ReadNetworkWord(const unsigned char* p) {
    // The bytes are widened to unsigned before shifting, so a high first byte can't overflow a
    // signed int. 00 00 03 CC gives 972.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) << 24 |
                                     static_cast<std::uint32_t>(p[1]) << 16 |
                                     static_cast<std::uint32_t>(p[2]) << 8 | p[3]);
}

inline void WriteNetworkWord(unsigned char* p, std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    p[0] = static_cast<unsigned char>(v >> 24);
    p[1] = static_cast<unsigned char>(v >> 16);
    p[2] = static_cast<unsigned char>(v >> 8);
    p[3] = static_cast<unsigned char>(v);
}

inline std::int32_t ReadHostWord(const unsigned char* p) {
    std::int32_t value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

inline void WriteHostWord(unsigned char* p, std::int32_t value) {
    std::memcpy(p, &value, sizeof value);
}

}  // namespace kqoapi
