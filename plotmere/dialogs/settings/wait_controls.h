#pragma once

#include <cstdint>
#include <string>

#include "plotmere/dialogs/engine/decl_builders.h"

namespace dialogs {

// Automatic charting's wait: edit 1176 with its spin 1177, both 1..6000
// seconds, "seconds." after them.
inline constexpr int32_t kIdWaitSeconds = 1176;
inline constexpr int32_t kIdWaitSecondsSpin = 1177;
inline constexpr Range kWaitSeconds{1, 6000};

decl::Controls WaitBetweenCharts(std::string label);

}  // namespace dialogs
