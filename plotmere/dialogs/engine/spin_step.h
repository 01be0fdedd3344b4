#pragma once

#include <cstdint>
#include <string>

namespace dialogs {

// The buddy edit's value after one arrow click: the leading number of its text
// (0 when there is none) moved by the step and held inside the spin's range.
// The text is whatever the user typed, so any size of number is taken.
int32_t SpinStep(const std::string& text, int32_t step, int32_t low, int32_t high);

}  // namespace dialogs
