#pragma once

#include <cstddef>

namespace enable {

// Bounds on what a script can make, so that a length or count from a script ("Space(2^30)", a
// ReDim of a billion elements) ends in the runtime error "Out of memory" instead of an
// allocation that takes the program down.

// Characters (bytes) of one string.
inline constexpr std::size_t kMaxStringLength = std::size_t{1} << 26;

// Elements of one array, all dimensions together.
inline constexpr std::size_t kMaxArrayElements = std::size_t{1} << 24;

}  // namespace enable
