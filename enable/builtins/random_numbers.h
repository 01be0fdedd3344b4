#pragma once

#include <cstdint>

namespace enable {

// Rnd and Randomize: the family's 24-bit linear congruential generator, so a script that seeds
// it (Rnd with a negative number, then Randomize with a number) repeats its sequence. One per
// program instance.
class RandomNumbers {
public:
    // Rnd(n): the next number in [0, 1) for n > 0 or none given; the last one again for n = 0;
    // for n < 0 the first number of the sequence that n seeds (the same for the same n).
    float Next(float n = 1.0f);

    // Randomize n: mixes n into the seed, keeping the sequence's position otherwise.
    void Seed(double n);

private:
    std::uint32_t m_seed = 0x50000;
};

}  // namespace enable
