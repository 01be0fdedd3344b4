/*
 * Draws marker shapes around a centre point and maps a marker type to its drawing routine. Sizes
 * of 0 or less are turned away and large ones capped before any coordinate is worked out from
 * them. The square is a block fill and the circle an ellipse, while the diamond and triangle are
 * stacks of horizontal lines in the selected pen. Whatever pen or brush a routine selects, it puts
 * the old one back.
 */
#include "plotmere/core_ui/styles/marker_procs.h"

#include <algorithm>

#include "platform/ui/gdi/device_context.h"

namespace ui = platform::ui;

namespace {

int32_t Bounded(int32_t size) {
    // Caps only the upper end; the callers have already returned for sizes of 0 or less.
    return std::min(size, kMaxMarkerSize);
}

// Selects a solid one-pixel pen of the colour for the marker's lines and puts
// the caller's pen back afterwards.
class MarkerPen {
public:
    MarkerPen(ui::DeviceContext& dc, ui::COLORREF color)
        : m_dc(dc), m_old(dc.SelectPen({ui::kPsSolid, 1, color})) {}
    ~MarkerPen() { m_dc.SelectPen(m_old); }
    MarkerPen(const MarkerPen&) = delete;
    MarkerPen& operator=(const MarkerPen&) = delete;

private:
    ui::DeviceContext& m_dc;
    ui::Pen m_old;
};

// LineTo leaves out its end point, so the run covers left to right - 1, which is right - left
// pixels.
void HorizontalRun(ui::DeviceContext& dc, int32_t left, int32_t right, int32_t y) {
    dc.MoveTo(left, y);
    dc.LineTo(right, y);
}

}  // namespace

void DrawSquareMarker(ui::DeviceContext& dc, int32_t x, int32_t y, int32_t size,
                      ui::COLORREF color) {
    if (size <= 0) return;
    size = Bounded(size);
    // PatBlt paints with the brush alone, so the square needs no MarkerPen.
    const ui::Brush old = dc.SelectBrush(ui::Brush::Solid(color));
    dc.PatBlt(x - size / 2, y - size / 2, size, size, ui::kPatCopy);
    dc.SelectBrush(old);
}

void DrawCircleMarker(ui::DeviceContext& dc, int32_t x, int32_t y, int32_t size,
                      ui::COLORREF color) {
    if (size <= 0) return;
    size = Bounded(size);
    const MarkerPen pen(dc, color);
    const ui::Brush old = dc.SelectBrush(ui::Brush::Solid(color));
    const int32_t left = x - size / 2;
    const int32_t top = y - size / 2;
    dc.Ellipse(left, top, left + size, top + size);
    dc.SelectBrush(old);
}

void DrawDiamondMarker(ui::DeviceContext& dc, int32_t x, int32_t y, int32_t size,
                       ui::COLORREF color) {
    if (size <= 0) return;
    size = Bounded(size);
    const MarkerPen pen(dc, color);
    int32_t left = x;
    // The tip is one pixel wide for an odd size and two for an even one. Size 5 at y = 10 draws
    // rows 8 and 12 one pixel wide, 9 and 11 three wide, and row 10 five wide; size 4 draws widths
    // 2, 4, 4, 2.
    int32_t right = x + (size % 2 == 1 ? 1 : 2);
    int32_t top = y - size / 2;
    int32_t bottom = top + size - 1;
    // From both tips towards the middle row, widening by a pixel each side.
    for (; bottom >= top; --left, ++right, ++top, --bottom) {
        HorizontalRun(dc, left, right, top);
        HorizontalRun(dc, left, right, bottom);
    }
}

void DrawTriangleRows(ui::DeviceContext& dc, int32_t x, int32_t y, int32_t size) {
    if (size <= 0) return;
    size = Bounded(size);
    int32_t left = x;
    int32_t right = x + (size % 2 == 1 ? 1 : 2);
    // The rows widen every second step, and the starting value makes the last row as wide as the
    // size: size 5 gives widths 1, 3, 3, 5, 5 and size 4 gives 2, 2, 4, 4.
    bool grow = (size & 1) != 0;
    const int32_t top = y - size / 2;
    for (int32_t row = top; row < top + size; ++row, grow = !grow) {
        HorizontalRun(dc, left, right, row);
        if (grow) {
            --left;
            ++right;
        }
    }
}

void DrawTriangleMarker(ui::DeviceContext& dc, int32_t x, int32_t y, int32_t size,
                        ui::COLORREF color) {
    // Tested here as well as in DrawTriangleRows, so no pen is selected when nothing will be
    // drawn; the cap is left to that routine.
    if (size <= 0) return;
    const MarkerPen pen(dc, color);
    DrawTriangleRows(dc, x, y, size);
}

MarkerProc GetMarkerProc(int32_t type) {
    switch (type) {
        case kMarkerSquare:
            return DrawSquareMarker;
        case kMarkerCircle:
            return DrawCircleMarker;
        case kMarkerDiamond:
            return DrawDiamondMarker;
        case kMarkerTriangle:
            return DrawTriangleMarker;
        // kMarkerNone ends up here too, so the result has to be tested for null before it is
        // called.
        default:
            return nullptr;
    }
}
