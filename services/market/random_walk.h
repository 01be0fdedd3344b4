#pragma once

#include <cstdint>
#include <string_view>

namespace market {

// A small generator whose sequence is the same on every platform and
// library, so generated markets and their tests never drift.
class RandomSource {
public:
    explicit RandomSource(uint64_t seed) : m_state(seed) {}
    uint64_t Next();
    // Uniform in [0, 1).
    double Uniform();
    // Standard normal.
    double Normal();

private:
    uint64_t m_state;
};

uint64_t HashText(std::string_view text);
uint64_t MixSeed(uint64_t a, uint64_t b);

}  // namespace market
