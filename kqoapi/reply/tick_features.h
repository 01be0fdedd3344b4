#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace kqoapi {

// What the enable-feature reply switched on for tick decoding; process-wide like the rest of
// the reading side (one thread reads replies).
struct TickFeatures {
    bool ccStrings = false;                    // feature 1: text smart ticks from the cc table
    std::vector<std::int32_t> companionTypes;  // feature 2: tick types that get a type-157 copy
    int companionListIndex = 0;                // which of the lists the next feature-2 entry takes

    bool HasCompanion(std::int32_t type) const {
        return std::find(companionTypes.begin(), companionTypes.end(), type) !=
               companionTypes.end();
    }
};

TickFeatures& GetTickFeatures();

}  // namespace kqoapi
