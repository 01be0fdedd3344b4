#include "plotmere/dialogs/engine/spin_step.h"

#include <algorithm>
#include <cstdlib>

namespace dialogs {

int32_t SpinStep(const std::string& text, int32_t step, int32_t low, int32_t high) {
    // A typed number beyond the range is held at the range anyway, so reading
    // it saturated at the 64-bit limits keeps the step from overflowing.
    const long long typed = std::strtoll(text.c_str(), nullptr, 10);
    const int64_t current = std::clamp<long long>(typed, INT32_MIN, INT32_MAX);
    // A spin may be set up with its ends either way round.
    const int64_t lowest = std::min(low, high);
    const int64_t highest = std::max(low, high);
    return static_cast<int32_t>(std::clamp<int64_t>(current + step, lowest, highest));
}

}  // namespace dialogs
