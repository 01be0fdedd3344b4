#pragma once

#include <cstdint>

#include "platform/ui/gdi/color_ref.h"

namespace platform::ui {

// System colour indexes as callers pass them.
inline constexpr int32_t kColorMenu = 4;
inline constexpr int32_t kColorWindow = 5;
inline constexpr int32_t kColorMenuText = 7;
inline constexpr int32_t kColorWindowText = 8;
inline constexpr int32_t kColorAppWorkspace = 12;  // behind an MDI frame's child windows
inline constexpr int32_t kColorHighlight = 13;
inline constexpr int32_t kColorHighlightText = 14;
inline constexpr int32_t kColorBtnFace = 15;
inline constexpr int32_t kColorBtnShadow = 16;
inline constexpr int32_t kColorGrayText = 17;
inline constexpr int32_t kColorBtnText = 18;
inline constexpr int32_t kColorBtnHighlight = 20;
inline constexpr int32_t kColor3dDkShadow = 21;
inline constexpr int32_t kColor3dLight = 22;

// The classic desktop scheme, the same on every machine so that what windows
// paint does not depend on the desktop's theme; black for unknown indexes.
COLORREF GetSysColor(int32_t index);

}  // namespace platform::ui
