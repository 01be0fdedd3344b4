#pragma once

#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/ui/gdi/gdi_types.h"

namespace platform::ui {

// On and off run lengths in pixels of the styled one-pixel pens, starting
// with an on run; empty for pens that draw every pixel.
std::span<const int32_t> DashPattern(int32_t penStyle);
// Whether the pixel at this distance along a styled line is drawn in the pen's
// colour (otherwise it is a gap, filled with the background in opaque mode).
bool DashIsOn(int32_t penStyle, int32_t step);

// The 8x8 hatch patterns, anchored at the device origin.
bool HatchHit(int32_t hatch, int32_t x, int32_t y);

// Visits the pixels of a one-pixel line from a towards b, b itself left out.
template <class Plot>
void WalkLine(Point a, Point b, Plot plot) {
    const int32_t dx = std::abs(b.x - a.x);
    const int32_t dy = -std::abs(b.y - a.y);
    const int32_t sx = a.x < b.x ? 1 : -1;
    const int32_t sy = a.y < b.y ? 1 : -1;
    int32_t err = dx + dy;
    int32_t step = 0;
    for (Point p = a; p.x != b.x || p.y != b.y; ++step) {
        plot(p.x, p.y, step);
        const int32_t e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            p.x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            p.y += sy;
        }
    }
}

}  // namespace platform::ui
