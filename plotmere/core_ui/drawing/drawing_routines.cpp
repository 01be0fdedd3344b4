/*
 * Draws gradients, framed boxes, bitmaps, small triangles and splitter bars straight onto the
 * device context it is given. Coordinates mostly follow the GDI habit of leaving out the right and
 * bottom edge, which explains the scattered + 1 and - 1 terms. Where a routine selects a pen or
 * brush of its own, it puts the caller's back before returning.
 */
#include "plotmere/core_ui/drawing/drawing_routines.h"

#include <algorithm>
#include <array>
#include <span>

#include "platform/ui/gdi/image_context.h"

using platform::ui::Brush;
using platform::ui::COLORREF;
using platform::ui::DeviceContext;
using platform::ui::Pen;
using platform::ui::Rect;

namespace {

constexpr int32_t kMaxGradientStrips = 64;

// Channel `shift` (0 red, 8 green, 16 blue) of strip i of n.
uint32_t StripChannel(COLORREF from, COLORREF to, int32_t shift, size_t i, int32_t n) {
    const double a = (from >> shift) & 0xFF;
    const double b = (to >> shift) & 0xFF;
    // The fraction is cut off: from 0 to 255 in 64 strips, strip 32 gets 127 and the last one,
    // strip 63, gets 251.
    return static_cast<uint32_t>(a + (b - a) * i / n) << shift;
}

void DrawRow(DeviceContext& dc, int32_t x, int32_t y, int32_t halfWidth) {
    // LineTo leaves out its end point, so the + 1 makes the row symmetric, and a half width of 0
    // still draws one pixel.
    dc.MoveTo(x - halfWidth, y);
    dc.LineTo(x + halfWidth + 1, y);
}

}  // namespace

void FillGradientRect(DeviceContext& dc, const Rect& rect, COLORREF from, COLORREF to) {
    FillGradientRect(dc, rect, from, to, {}, {});
}

void FillGradientRect(DeviceContext& dc, const Rect& rect, COLORREF from, COLORREF to,
                      std::span<const int32_t> lineXs, const Pen& linePen) {
    if (rect.IsEmpty()) return;
    const Pen pen = dc.GetPen();
    const auto keepPen = [&] {
        // Only drawing lines brings in another pen, so without lines there is nothing to select
        // back.
        if (!lineXs.empty()) dc.SelectPen(pen);
    };
    if (from == to) {
        dc.FillSolidRect(rect, from);
        dc.VerticalLines(lineXs, rect.top, rect.bottom, linePen);
        keepPen();
        return;
    }
    // The empty check above keeps this at 1 or more, so the division is defined, and no strip is
    // narrower than one pixel.
    const int32_t strips = std::min(kMaxGradientStrips, rect.Width());
    const double stripWidth = static_cast<double>(rect.Width()) / strips;
    std::array<int32_t, kMaxGradientStrips + 1> edges{};
    std::array<COLORREF, kMaxGradientStrips> colors{};
    const auto count = static_cast<size_t>(strips);
    for (size_t i = 0; i < count; ++i) {
        // Each edge is computed from the left side rather than from the edge before it, so
        // rounding doesn't add up. A width of 100 gives strips of 1.5625 pixels and edges at 0, 1,
        // 3, 4 and so on.
        edges[i] = rect.left + static_cast<int32_t>(static_cast<double>(i) * stripWidth);
        colors[i] = StripChannel(from, to, 0, i, strips) | StripChannel(from, to, 8, i, strips) |
                    StripChannel(from, to, 16, i, strips);
    }
    // Set exactly rather than computed, so rounding can't leave a gap at the right.
    edges[count] = rect.right;
    dc.FillStripesUnderLines(rect.top, rect.bottom, std::span(edges).first(count + 1),
                             std::span(colors).first(count), lineXs, linePen);
    keepPen();
}

void FillAndFrameRect(DeviceContext& dc, const Rect& rect) {
    dc.FillRect({rect.left, rect.top, rect.right + 1, rect.bottom + 1}, dc.GetBrush());
    // Rectangle also fills its inside with the selected brush; the hollow one limits it to the
    // outline.
    const Brush previous = dc.SelectBrush(Brush::Hollow());
    dc.Rectangle(rect.left, rect.top, rect.right, rect.bottom);
    dc.SelectBrush(previous);
}

void DrawBitmap(DeviceContext& dc, int32_t x, int32_t y, int32_t width, int32_t height,
                const platform::ui::Bitmap& bitmap) {
    if (bitmap.IsNull()) return;
    const platform::ui::ImageContext memory(bitmap);
    dc.BitBlt(x, y, width, height, memory, 0, 0, platform::ui::kSrcCopy);
}

void DrawTriangleDown(DeviceContext& dc, int32_t x, int32_t y, int32_t size) {
    // Size 3 gives rows of 1, 3 and 5 pixels, the widest at the top; a size of 0 or less draws
    // nothing.
    for (int32_t i = 0; i < size; ++i) DrawRow(dc, x, y - i, i);
}

void DrawTriangleUp(DeviceContext& dc, int32_t x, int32_t y, int32_t size) {
    for (int32_t i = 0; i < size; ++i) DrawRow(dc, x, y + i, i);
}

void DrawHorzSplitter(DeviceContext& dc, int32_t left, int32_t top, int32_t right, int32_t bottom,
                      COLORREF c1, COLORREF c2, COLORREF c3, COLORREF c4) {
    // The four border rows are fixed and c1 takes what is left, so it shows only from a height of
    // 5. With top 10 and bottom 17 it covers rows 12 to 14.
    dc.FillSolidRect({left, top + 2, right, bottom - 2}, c1);
    dc.FillSolidRect({left, bottom - 2, right, bottom - 1}, c2);
    dc.FillSolidRect({left, top + 1, right, top + 2}, c3);
    dc.FillSolidRect({left, top, right, top + 1}, c4);
    dc.FillSolidRect({left, bottom - 1, right, bottom}, c4);
}

void DrawVertSplitter(DeviceContext& dc, int32_t left, int32_t top, int32_t right, int32_t bottom,
                      COLORREF c1, COLORREF c2, COLORREF c3, COLORREF c4) {
    dc.FillSolidRect({left + 2, top, right - 2, bottom}, c1);
    dc.FillSolidRect({right - 2, top, right - 1, bottom}, c2);
    dc.FillSolidRect({left + 1, top, left + 2, bottom}, c3);
    dc.FillSolidRect({left, top, left + 1, bottom}, c4);
    dc.FillSolidRect({right - 1, top, right, bottom}, c4);
}
