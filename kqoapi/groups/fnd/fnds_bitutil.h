#pragma once

#include <cstdint>

namespace OstraneLP {

// Bit queries on 32-bit words.
struct fnds_BitUtil {
    // Index (0 to 31) of the highest set bit; -1 for 0.
    static int highestSetBit(std::uint32_t word);
    // Index (0 to 31) of the lowest set bit; -1 for 0.
    static int lowestSetBit(std::uint32_t word);
    static int numSetBits(std::uint32_t word);
    static int numClearBits(std::uint32_t word);
};

}  // namespace OstraneLP
