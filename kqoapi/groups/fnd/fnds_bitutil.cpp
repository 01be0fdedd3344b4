/*
 * Answers bit queries through the standard bit functions, adjusting results for a zero word.
 */
#include "kqoapi/groups/fnd/fnds_bitutil.h"

#include <bit>

namespace OstraneLP {

int fnds_BitUtil::highestSetBit(std::uint32_t word) {
    return std::bit_width(word) - 1;
}

int fnds_BitUtil::lowestSetBit(std::uint32_t word) {
    // countr_zero returns 32 for 0, so zero needs its own case.
    return word == 0 ? -1 : std::countr_zero(word);
}

int fnds_BitUtil::numSetBits(std::uint32_t word) {
    return std::popcount(word);
}

int fnds_BitUtil::numClearBits(std::uint32_t word) {
    return std::popcount(~word);
}

}  // namespace OstraneLP
