#pragma once

#include <bit>
#include <cstdint>

// Reading and writing the little-endian integers and doubles of the program's
// files and records one byte at a time, whatever the host's byte order.
namespace platform {

inline uint16_t ReadLittleUInt16(const uint8_t* in) {
    return static_cast<uint16_t>(in[0] | in[1] << 8);
}

inline int32_t ReadLittleInt32(const uint8_t* in) {
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(in[i]) << (8 * i);
    return static_cast<int32_t>(bits);
}

inline void WriteLittleInt32(uint8_t* out, int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(bits >> (8 * i));
}

inline double ReadLittleDouble(const uint8_t* in) {
    uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits |= static_cast<uint64_t>(in[i]) << (8 * i);
    return std::bit_cast<double>(bits);
}

inline void WriteLittleDouble(uint8_t* out, double value) {
    const auto bits = std::bit_cast<uint64_t>(value);
    for (int i = 0; i < 8; ++i) out[i] = static_cast<uint8_t>(bits >> (8 * i));
}

}  // namespace platform
