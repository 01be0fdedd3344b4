/*
 * Produces pseudo-random numbers from a 24-bit seed, which Next advances and Seed partly replaces.
 */
#include "enable/builtins/random_numbers.h"

#include <bit>

namespace enable {

namespace {

constexpr std::uint32_t kMask = 0xFFFFFF;

float Scaled(std::uint32_t seed) {
    // The divisor is 2 to the 24th, so the largest seed still gives less than 1, and a float holds
    // it exactly.
    return static_cast<float>(seed) / 16777216.0f;
}

}  // namespace

float RandomNumbers::Next(float n) {
    if (n < 0) {
        const auto bits = std::bit_cast<std::uint32_t>(n);
        // The old seed is dropped entirely, so equal negative arguments restart the same sequence.
        m_seed = (bits + (bits >> 24)) & kMask;
    }
    if (n != 0) m_seed = (m_seed * 0x43FD43FDu + 0xC39EC3u) & kMask;
    return Scaled(m_seed);
}

void RandomNumbers::Seed(double n) {
    const auto high = static_cast<std::uint32_t>(std::bit_cast<std::uint64_t>(n) >> 32);
    const std::uint32_t mixed = ((high >> 16) ^ high) & 0xFFFF;
    // The low 8 bits survive, so the outcome also depends on the seed before.
    m_seed = (m_seed & 0xFF) | (mixed << 8);
}

}  // namespace enable
