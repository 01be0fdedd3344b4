#pragma once

#include <cstdint>

#include "platform/ui/gdi/color_ref.h"

namespace platform::ui {
class DeviceContext;
}

// The four marker shapes drawn at the points of study outputs and line tools.
// Every routine takes the centre, the size in pixels and the colour; a size of
// 0 or less draws nothing.
using MarkerProc = void (*)(platform::ui::DeviceContext& dc, int32_t x, int32_t y, int32_t size,
                            platform::ui::COLORREF color);

enum MarkerType : int32_t {
    kMarkerNone = 0,
    kMarkerSquare = 1,
    kMarkerCircle = 2,
    kMarkerDiamond = 3,
    kMarkerTriangle = 4,
};

// Sizes come from files; beyond this a size is a damaged record and is drawn
// at this size rather than looping over billions of rows.
inline constexpr int32_t kMaxMarkerSize = 1000;

void DrawSquareMarker(platform::ui::DeviceContext& dc, int32_t x, int32_t y, int32_t size,
                      platform::ui::COLORREF color);
void DrawCircleMarker(platform::ui::DeviceContext& dc, int32_t x, int32_t y, int32_t size,
                      platform::ui::COLORREF color);
void DrawDiamondMarker(platform::ui::DeviceContext& dc, int32_t x, int32_t y, int32_t size,
                       platform::ui::COLORREF color);
void DrawTriangleMarker(platform::ui::DeviceContext& dc, int32_t x, int32_t y, int32_t size,
                        platform::ui::COLORREF color);

// The triangle marker's rows in the pen already selected, for callers that
// draw many triangles in one or two pens of their own.
void DrawTriangleRows(platform::ui::DeviceContext& dc, int32_t x, int32_t y, int32_t size);

// The routine of a marker type, or null for 0 and any unknown type.
MarkerProc GetMarkerProc(int32_t type);
