#pragma once

#include <algorithm>
#include <array>
#include <climits>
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
bool DashIsOn(int32_t penStyle, int64_t step);

// DashIsOn for a line that asks at every pixel: the pattern laid out once.
class DashMask {
public:
    explicit DashMask(int32_t penStyle);
    bool IsOn(int64_t step) const {
        return m_period == 0 || m_on[static_cast<size_t>(step % m_period)];
    }

private:
    int32_t m_period = 0;
    std::array<bool, 32> m_on{};
};

// The 8x8 hatch patterns, anchored at the device origin.
bool HatchHit(int32_t hatch, int32_t x, int32_t y);

// The steps t in [0, length) of a run from start in direction dir (+1 or -1)
// that land inside [low, high).
inline void ClipRun(int64_t start, int64_t dir, int64_t length, int64_t low, int64_t high,
                    int64_t& first, int64_t& last) {
    first = std::max<int64_t>(0, dir > 0 ? low - start : start - (high - 1));
    last = std::min<int64_t>(length, dir > 0 ? high - start : start - low + 1);
}

// Visits the pixels of a one-pixel line from a towards b, b itself left out,
// with the step count along the line (for dash patterns). Each step moves one
// pixel along the major axis; the minor coordinate is the nearest pixel to the
// true line (halves round away from a). Only the steps whose major coordinate
// lies within the clip are visited, so lines running far off the picture cost
// only what shows.
template <class Plot>
void WalkLine(Point a, Point b, const Rect& clip, Plot plot) {
    if (std::max(a.x, b.x) < clip.left || std::min(a.x, b.x) >= clip.right ||
        std::max(a.y, b.y) < clip.top || std::min(a.y, b.y) >= clip.bottom) {
        return;
    }
    const int64_t sx = a.x < b.x ? 1 : -1;
    const int64_t sy = a.y < b.y ? 1 : -1;
    const int64_t adx = std::abs(int64_t{b.x} - a.x);
    const int64_t ady = std::abs(int64_t{b.y} - a.y);
    const bool xMajor = adx >= ady;
    const int64_t length = std::max(adx, ady);
    const int64_t minor = xMajor ? ady : adx;
    int64_t first = 0;
    int64_t last = 0;
    if (xMajor) {
        ClipRun(a.x, sx, length, clip.left, clip.right, first, last);
    } else {
        ClipRun(a.y, sy, length, clip.top, clip.bottom, first, last);
    }
    const auto visit = [&](int64_t t, int64_t off) {
        const int64_t x = a.x + sx * (xMajor ? t : off);
        const int64_t y = a.y + sy * (xMajor ? off : t);
        plot(static_cast<int32_t>(x), static_cast<int32_t>(y), t);
    };
    // 2 * t * minor can pass 2^63 only for lines between far-off points.
    if (length > INT32_MAX || minor > INT32_MAX) {
        for (int64_t t = first; t < last; ++t) {
            visit(t, static_cast<int64_t>((static_cast<__int128>(2) * t * minor + length) /
                                          (static_cast<__int128>(2) * length)));
        }
        return;
    }
    // The offset at step t is (2 t minor + length) / (2 length), rounded down;
    // it grows by at most one a step, so it is carried with its remainder
    // rather than divided out at every pixel.
    if (first >= last) return;
    const int64_t twice = 2 * length;
    const int64_t start = 2 * first * minor + length;
    int64_t off = start / twice;
    int64_t rest = start % twice;
    for (int64_t t = first; t < last; ++t) {
        visit(t, off);
        rest += 2 * minor;
        if (rest >= twice) {
            rest -= twice;
            ++off;
        }
    }
}

}  // namespace platform::ui
