#pragma once

#include <cstdint>
#include <span>

#include "platform/ui/gdi/bitmap.h"
#include "platform/ui/gdi/device_context.h"
#include "platform/ui/gdi/gdi_types.h"

// Small drawing routines shared by the chart, seasonality and print code.

// Left to right from one colour toward the other in min(64, width) solid
// strips of equal fractional width; the last strip stops one step short of
// the end colour. Equal colours fill once.
void FillGradientRect(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
                      platform::ui::COLORREF from, platform::ui::COLORREF to);
// The same with vertical lines of linePen at lineXs from the top to the
// bottom of the rectangle over it, as DeviceContext::VerticalLines draws
// them, laid into the gradient in one pass over the rows. The pen stays as
// it was.
void FillGradientRect(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
                      platform::ui::COLORREF from, platform::ui::COLORREF to,
                      std::span<const int32_t> lineXs, const platform::ui::Pen& linePen);

// Fills the rectangle including its right and bottom edge with the current
// brush, then outlines (left, top) .. (right - 1, bottom - 1) with the
// current pen.
void FillAndFrameRect(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect);

// The top-left width x height of the bitmap copied to (x, y).
void DrawBitmap(platform::ui::DeviceContext& dc, int32_t x, int32_t y, int32_t width,
                int32_t height, const platform::ui::Bitmap& bitmap);

// With the current pen, `size` rows each from x - i to x + i inclusive: Down
// has its point at (x, y) and rows going up; Up has its point at (x, y) and
// rows going down.
void DrawTriangleDown(platform::ui::DeviceContext& dc, int32_t x, int32_t y, int32_t size);
void DrawTriangleUp(platform::ui::DeviceContext& dc, int32_t x, int32_t y, int32_t size);

// The bar between chart panes, one-pixel rows across left..right: top and
// bottom - 1 in c4, top + 1 in c3, top + 2 .. bottom - 3 in c1, bottom - 2
// in c2. The vertical one, between the chart and its price scale, the same
// by columns.
void DrawHorzSplitter(platform::ui::DeviceContext& dc, int32_t left, int32_t top, int32_t right,
                      int32_t bottom, platform::ui::COLORREF c1, platform::ui::COLORREF c2,
                      platform::ui::COLORREF c3, platform::ui::COLORREF c4);
void DrawVertSplitter(platform::ui::DeviceContext& dc, int32_t left, int32_t top, int32_t right,
                      int32_t bottom, platform::ui::COLORREF c1, platform::ui::COLORREF c2,
                      platform::ui::COLORREF c3, platform::ui::COLORREF c4);
