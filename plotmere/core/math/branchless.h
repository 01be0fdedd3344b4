#pragma once

#include <bit>
#include <cstdint>

namespace math_detail {

// x when take holds, else +0.0, by a mask rather than a branch: for choices
// that follow prices up and down at random, where a mispredicted branch costs
// more than the whole bar.
inline double KeptIf(bool take, double x) {
    return std::bit_cast<double>(std::bit_cast<uint64_t>(x) & (uint64_t{0} - take));
}

// std::max(x, 0.0) without a branch: x unless it is below 0 (so -0.0 stays).
inline double NotBelowZero(double x) {
    return KeptIf(!(x < 0.0), x);
}

}  // namespace math_detail
