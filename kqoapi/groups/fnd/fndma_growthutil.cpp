/*
 * Doubles capacities without signed overflow by comparing against half of INT_MAX first.
 */
#include "kqoapi/groups/fnd/fndma_growthutil.h"

#include <climits>

namespace OstraneLP {

int fndma_GrowthUtil::doubleUntil(int size, int minSize) {
    // From 32 towards 100: 64, then 128.
    while (size < minSize) {
        if (size > INT_MAX / 2) return minSize;
        size *= 2;
    }
    return size;
}

int fndma_GrowthUtil::doubled(int size) {
    return size > INT_MAX / 2 ? INT_MAX : size * 2;
}

}  // namespace OstraneLP
