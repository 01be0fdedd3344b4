/*
 * Does alignment arithmetic with bit masks, which hold only for powers of two.
 */
#include "kqoapi/groups/fnd/fnds_alignment.h"

#include <cstdint>

#include "kqoapi/groups/fnd/fndma_sizearith.h"

namespace OstraneLP {

int fnds_Alignment::calculateAlignmentOffset(const void* address, int alignment) {
    const auto mask = static_cast<std::uintptr_t>(alignment) - 1;
    const auto value = reinterpret_cast<std::uintptr_t>(address);
    // At address 13 with alignment 8: 8 - 5 = 3. When aligned, 8 - 0 = 8, which the final mask
    // turns into 0.
    return static_cast<int>((alignment - (value & mask)) & mask);
}

int fnds_Alignment::calculateAlignmentFromSize(int size) {
    if (size <= 0) return MAX_ALIGNMENT;
    // Isolates the lowest set bit: 24 gives 8.
    const int lowestBit = size & -size;
    return lowestBit < MAX_ALIGNMENT ? lowestBit : MAX_ALIGNMENT;
}

int fnds_Alignment::roundUpToAlignment(int size, int alignment) {
    const int padded = fndma_SizeArith::add(size, alignment - 1);
    // 20 to 16: 35, masked to 32.
    return padded & -alignment;
}

}  // namespace OstraneLP
