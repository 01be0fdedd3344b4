#pragma once

#include <cstdint>

#include "platform/ui/gdi/device_context.h"

namespace platform::ui {

// DrawFrameControl's kinds and states (DFC_..., DFCS_...).
inline constexpr uint32_t kDfcButton = 4;
inline constexpr uint32_t kDfcsButtonPush = 0x0010;
inline constexpr uint32_t kDfcsPushed = 0x0200;

// Draws a push button filling rect: its face and a raised two-pixel edge in
// the system's 3-D colours, sunken with kDfcsPushed, as header cells and
// label buttons show. False (nothing drawn) for other kinds of control.
bool DrawFrameControl(DeviceContext& dc, const Rect& rect, uint32_t type, uint32_t state);

}  // namespace platform::ui
