/*
 * Stores pixels row by row in one vector and checks bounds on each access.
 */
#include "platform/ui/gdi/bitmap.h"

#include <cstddef>

namespace platform::ui {
namespace {

size_t IndexOf(int32_t x, int32_t y, int32_t width) {
    return static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
}

}  // namespace

Bitmap::Bitmap(int32_t width, int32_t height, COLORREF fill) {
    // A zero or negative side leaves the picture null at 0 by 0, so At and Set refuse every
    // position.
    if (width <= 0 || height <= 0) return;
    m_width = width;
    m_height = height;
    // The index of row height, column 0 is the pixel count: 4 by 3 gives 12.
    m_pixels.assign(IndexOf(0, height, width), fill);
}

COLORREF Bitmap::At(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return kColorNone;
    return m_pixels[IndexOf(x, y, m_width)];
}

void Bitmap::Set(int32_t x, int32_t y, COLORREF color) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    m_pixels[IndexOf(x, y, m_width)] = color;
}

}  // namespace platform::ui
