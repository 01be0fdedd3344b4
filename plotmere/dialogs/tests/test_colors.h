#pragma once

#include <cstdint>

#include "platform/ui/gdi/color_ref.h"

namespace dialogs::testing {

// The colours the dialog tests pick, set and look for on screen.
inline constexpr platform::ui::COLORREF kRed = platform::ui::MakeRgb(255, 0, 0);
inline constexpr platform::ui::COLORREF kGreen = platform::ui::MakeRgb(0, 255, 0);
inline constexpr platform::ui::COLORREF kBlue = platform::ui::MakeRgb(0, 0, 255);
inline constexpr platform::ui::COLORREF kYellow = platform::ui::MakeRgb(255, 255, 0);
inline constexpr platform::ui::COLORREF kMagenta = platform::ui::MakeRgb(255, 0, 255);
// Green's item in a colour combo: its position in the named-colour table.
inline constexpr int32_t kGreenItem = 3;

}  // namespace dialogs::testing
