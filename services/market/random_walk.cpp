/*
 * Draws repeatable numbers from a 64-bit state: both distributions build on Next, and MixSeed runs
 * one step of it to join two seeds.
 */
#include "services/market/random_walk.h"

#include <cmath>
#include <numbers>

namespace market {

uint64_t RandomSource::Next() {
    uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double RandomSource::Uniform() {
    // The top 53 bits fill a double's precision exactly, so the largest result is 1 - 2^-53.
    return static_cast<double>(Next() >> 11) * 0x1.0p-53;
}

double RandomSource::Normal() {
    // Turned round to lie in (0, 1], because log(0) is infinite.
    const double u1 = 1.0 - Uniform();
    const double u2 = Uniform();
    return std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * std::numbers::pi * u2);
}

uint64_t HashText(std::string_view text) {
    uint64_t hash = 0xCBF29CE484222325ull;
    for (char c : text) hash = (hash ^ static_cast<uint8_t>(c)) * 0x100000001B3ull;
    return hash;
}

uint64_t MixSeed(uint64_t a, uint64_t b) {
    return RandomSource(a ^ (b * 0x9E3779B97F4A7C15ull)).Next();
}

}  // namespace market
