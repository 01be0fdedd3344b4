#pragma once

#include <algorithm>
#include <cstddef>
#include <stdexcept>

namespace OstraneLP {

// Geometric growth of signed 32-bit capacities. Doubling past INT_MAX would
// wrap into a negative or small capacity, so growth stops at what is needed.
struct fndma_GrowthUtil {
    // size (at least 1) doubled until it is at least minSize; minSize itself
    // when a further doubling would pass INT_MAX.
    static int doubleUntil(int size, int minSize);
    // Twice size, at most INT_MAX.
    static int doubled(int size);

    // The growth rule of the library's growable arrays, for a standard vector:
    // room for newLength elements, the capacity (1 when 0) doubled until it
    // holds them. A length past the vector's maximum is a length_error; the
    // vector is unchanged when anything throws.
    template <class VECTOR>
    static void reserve(VECTOR& array, int newLength) {
        const int capacity = static_cast<int>(array.capacity());
        if (newLength <= capacity) return;
        if (static_cast<std::size_t>(newLength) > array.max_size()) {
            throw std::length_error("fndma_GrowthUtil: length beyond the array's maximum");
        }
        array.reserve(static_cast<std::size_t>(doubleUntil(std::max(capacity, 1), newLength)));
    }
};

}  // namespace OstraneLP
