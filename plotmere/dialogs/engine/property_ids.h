#pragma once

#include <cstdint>

#include "plotmere/dialogs/engine/dialog_declaration.h"

// Controls that recur in the property dialogs with the same id and range.
namespace dialogs::property_ids {

inline constexpr int32_t kInterval = 1029;  // the interval combo, exchanged as text
inline constexpr int32_t kPriceFormat = 1038;
inline constexpr int32_t kAlignment = 1039;
inline constexpr int32_t kLength = 1067;
inline constexpr int32_t kLengthSpin = 1068;
inline constexpr int32_t kOffset = 1069;
inline constexpr int32_t kOffsetSpin = 1070;

inline constexpr Range kLengthRange{1, 1000};
inline constexpr Range kOffsetRange{0, 500};
// The smoothing lengths of the oscillators that chain averages.
inline constexpr Range kShortLengthRange{1, 500};

}  // namespace dialogs::property_ids
