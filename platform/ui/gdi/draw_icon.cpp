/*
 * Walks the bitmap row by row and issues one SetPixel for each pixel that has a colour; an empty
 * bitmap draws nothing.
 */
#include "platform/ui/gdi/draw_icon.h"

namespace platform::ui {

void DrawIcon(DeviceContext& dc, int32_t x, int32_t y, const Bitmap& icon) {
    for (int32_t row = 0; row < icon.Height(); ++row) {
        for (int32_t column = 0; column < icon.Width(); ++column) {
            const COLORREF color = icon.At(column, row);
            if (color != kColorNone) dc.SetPixel(x + column, y + row, color);
        }
    }
}

}  // namespace platform::ui
