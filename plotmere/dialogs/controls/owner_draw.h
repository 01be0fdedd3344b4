#pragma once

#include <cstdint>
#include <functional>

#include "platform/ui/gdi/device_context.h"
#include "platform/ui/gdi/gdi_types.h"

namespace dialogs {

// Why an owner-drawn item is painted, and in which state.
inline constexpr uint32_t kOdaDrawEntire = 0x1;
inline constexpr uint32_t kOdaSelect = 0x2;
inline constexpr uint32_t kOdaFocus = 0x4;
inline constexpr uint32_t kOdsSelected = 0x1;
inline constexpr uint32_t kOdsFocus = 0x10;

// The desktop colours owner-drawn lists paint with (the classic light scheme).
inline constexpr platform::ui::COLORREF kWindowColor = 0xFFFFFF;
inline constexpr platform::ui::COLORREF kWindowTextColor = 0x000000;
inline constexpr platform::ui::COLORREF kHighlightColor = 0xD77800;
inline constexpr platform::ui::COLORREF kHighlightTextColor = 0xFFFFFF;

// Paints one owner-drawn button into its item rectangle.
using ButtonPainter = std::function<void(platform::ui::DeviceContext&, const platform::ui::Rect&)>;

// Paints item `item` (its value) of an owner-drawn list.
struct ItemDraw {
    platform::ui::Rect rect;
    int32_t index = -1;
    uint32_t action = kOdaDrawEntire;
    uint32_t state = 0;
};

// Inverts every other pixel of the rectangle's border, as the focus rectangle
// of lists does, so drawing it twice takes it away.
void DrawFocusRect(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect);

// The font owner-drawn controls write their texts in.
platform::ui::LogFont DialogFont();

}  // namespace dialogs
