#pragma once

namespace OstraneLP {

// Geometric growth of signed 32-bit capacities. Doubling past INT_MAX would
// wrap into a negative or small capacity, so growth stops at what is needed.
struct fndma_GrowthUtil {
    // size (at least 1) doubled until it is at least minSize; minSize itself
    // when a further doubling would pass INT_MAX.
    static int doubleUntil(int size, int minSize);
    // Twice size, at most INT_MAX.
    static int doubled(int size);
};

}  // namespace OstraneLP
