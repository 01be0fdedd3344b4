/*
 * Draws a dotted focus rectangle by inverting pixels, and supplies a font description for dialogs.
 */
#include "plotmere/dialogs/controls/owner_draw.h"

namespace dialogs {
namespace {

using platform::ui::COLORREF;

void InvertPixel(platform::ui::DeviceContext& dc, int32_t x, int32_t y) {
    const COLORREF old = dc.GetPixel(x, y);
    if (old == platform::ui::kColorNone) return;
    // The mask keeps the 24 colour bits: 0x0000FF becomes 0xFFFF00, and inverting again gives
    // 0x0000FF back.
    dc.SetPixel(x, y, ~old & 0xFFFFFF);
}

}  // namespace

void DrawFocusRect(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect) {
    if (rect.IsEmpty()) return;
    for (int32_t x = rect.left; x < rect.right; x += 2) {
        InvertPixel(dc, x, rect.top);
        // In a rectangle one pixel high, a second inversion would undo the first.
        if (rect.bottom - 1 > rect.top) InvertPixel(dc, x, rect.bottom - 1);
    }
    // Starting at top + 2 and stopping before the bottom row keeps corners from being inverted
    // twice.
    for (int32_t y = rect.top + 2; y < rect.bottom - 1; y += 2) {
        InvertPixel(dc, rect.left, y);
        if (rect.right - 1 > rect.left) InvertPixel(dc, rect.right - 1, y);
    }
}

platform::ui::LogFont DialogFont() {
    platform::ui::LogFont font;
    font.height = -11;
    font.weight = platform::ui::kFwNormal;
    font.pitchAndFamily = platform::ui::kVariablePitch | platform::ui::kFfSwiss;
    font.SetFaceName("Arial");
    return font;
}

}  // namespace dialogs
