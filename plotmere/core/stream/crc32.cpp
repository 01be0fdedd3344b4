/*
 * Computes the checksum bytewise through a table built at compile time.
 */
#include "plotmere/core/stream/crc32.h"

#include <array>

namespace {

constexpr uint32_t kPolynomial = 0xEDB88320u;

constexpr std::array<uint32_t, 256> MakeTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        // The polynomial is in bit-reversed form, so bits leave at the low end and the shift goes
        // right.
        for (int bit = 0; bit < 8; ++bit) c = (c & 1) ? kPolynomial ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

constexpr std::array<uint32_t, 256> kTable = MakeTable();

}  // namespace

uint32_t Crc32(std::span<const uint8_t> bytes, uint32_t previous) {
    // Undoes the final inversion of the previous call, so pieces chain; empty input returns
    // previous unchanged.
    uint32_t c = ~previous;
    for (const uint8_t byte : bytes) c = kTable[(c ^ byte) & 0xFF] ^ (c >> 8);
    return ~c;
}
