#pragma once

#include <cstdint>
#include <string_view>

#include "platform/ui/gdi/device_context.h"

namespace platform::ui {

// DrawText's format flags (DT_...).
inline constexpr uint32_t kDtLeft = 0x0000;
inline constexpr uint32_t kDtCenter = 0x0001;
inline constexpr uint32_t kDtRight = 0x0002;
inline constexpr uint32_t kDtTop = 0x0000;
inline constexpr uint32_t kDtVCenter = 0x0004;
inline constexpr uint32_t kDtBottom = 0x0008;
inline constexpr uint32_t kDtWordBreak = 0x0010;
inline constexpr uint32_t kDtSingleLine = 0x0020;
inline constexpr uint32_t kDtNoClip = 0x0100;
inline constexpr uint32_t kDtCalcRect = 0x0400;
inline constexpr uint32_t kDtNoPrefix = 0x0800;

// Writes text into rect (logical coordinates) with the selected font,
// colours and background mode, as the window system's DrawText does:
// - lines end at line breaks (CR LF, CR or LF), except with kDtSingleLine;
//   with kDtWordBreak also before a word that would pass the right edge (a
//   word wider than the rectangle stays whole on a line of its own);
// - each line left, centred (kDtCenter) or right (kDtRight) in the
//   rectangle; kDtVCenter and kDtBottom place a single line;
// - an '&' is taken out (it marks a label's key; "&&" shows one) unless
//   kDtNoPrefix;
// - lines are clipped to the rectangle unless kDtNoClip.
// With kDtCalcRect nothing is drawn: rect's right and bottom become the
// text's (its widest line, its lines' height). Returns the lines' height, 0
// for an empty text.
int32_t DrawText(DeviceContext& dc, std::string_view text, Rect& rect, uint32_t format);

}  // namespace platform::ui
