#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/ui/gdi/gdi_types.h"
#include "platform/ui/gdi/pixel_rules.h"
#include "platform/ui/gdi/pixel_runs.h"

namespace platform::ui {

// Writes the pixels WalkLine visits from a towards b (b left out) that lie in
// clip, in one colour, straight onto rows of pixels (row y starts at
// bits + y * stride; clip lies within the rows). The clip is applied once to
// the whole segment, and the pixels go down as runs: a run along the major
// axis keeps its minor coordinate, so a shallow line is a few row spans and a
// steep one a few column spans; only lines near the diagonal step pixel by
// pixel. Charts draw their studies as long chains of such segments.
template <class Pixel>
void DrawSolidLine(Pixel* bits, std::ptrdiff_t stride, const Rect& clip, Point a, Point b,
                   Pixel pixel) {
    if (clip.IsEmpty()) return;
    const int64_t adx = std::abs(int64_t{b.x} - a.x);
    const int64_t ady = std::abs(int64_t{b.y} - a.y);
    const int64_t length = std::max(adx, ady);
    const int64_t minor = std::min(adx, ady);
    // Lines between far-off points need the walker's wide arithmetic.
    if (length > INT32_MAX) {
        WalkLine(a, b, clip, [&](int32_t x, int32_t y, int64_t) {
            if (clip.Contains(x, y)) bits[y * stride + x] = pixel;
        });
        return;
    }
    if (length == 0) return;
    const bool xMajor = adx >= ady;
    const int64_t majorStart = xMajor ? a.x : a.y;
    const int64_t minorStart = xMajor ? a.y : a.x;
    const int64_t majorDir = (xMajor ? a.x < b.x : a.y < b.y) ? 1 : -1;
    const int64_t minorDir = (xMajor ? a.y < b.y : a.x < b.x) ? 1 : -1;
    int64_t first = 0;
    int64_t last = 0;
    if (xMajor) {
        ClipRun(majorStart, majorDir, length, clip.left, clip.right, first, last);
    } else {
        ClipRun(majorStart, majorDir, length, clip.top, clip.bottom, first, last);
    }
    // The minor offset at step t is (2 t minor + length) / (2 length) rounded
    // down, which never falls as t grows: the steps whose minor coordinate is
    // inside the clip are one range, found from the first step reaching an offset.
    const int64_t low = xMajor ? clip.top : clip.left;
    const int64_t high = xMajor ? clip.bottom : clip.right;
    const int64_t offLow = minorDir > 0 ? low - minorStart : minorStart - high + 1;
    const int64_t offHigh = minorDir > 0 ? high - minorStart : minorStart - low + 1;
    const auto firstStepAt = [&](int64_t off) -> int64_t {
        if (off <= 0) return 0;
        if (minor == 0) return length;
        const __int128 numerator = (__int128{2} * off - 1) * length;
        const __int128 denominator = __int128{2} * minor;
        return static_cast<int64_t>(
            std::min<__int128>((numerator + denominator - 1) / denominator, length));
    };
    // A segment with both ends in the clip lies in it whole: a chart's lines
    // mostly do, and the clip's step arithmetic is the costliest part of a
    // short segment.
    if (!clip.Contains(a.x, a.y) || !clip.Contains(b.x, b.y)) {
        first = std::max(first, firstStepAt(offLow));
        last = std::min(last, firstStepAt(offHigh));
    }
    if (first >= last) return;

    const int64_t twice = 2 * length;
    const int64_t climb = 2 * minor;
    const int64_t start = 2 * first * minor + length;
    const int64_t off = start / twice;
    int64_t rest = start % twice;
    const std::ptrdiff_t majorStep = static_cast<std::ptrdiff_t>(xMajor ? majorDir : majorDir * stride);
    const std::ptrdiff_t minorStep = static_cast<std::ptrdiff_t>(xMajor ? minorDir * stride : minorDir);
    const int64_t x = xMajor ? majorStart + majorDir * first : minorStart + minorDir * off;
    const int64_t y = xMajor ? minorStart + minorDir * off : majorStart + majorDir * first;
    Pixel* p = bits + static_cast<std::ptrdiff_t>(y) * stride + static_cast<std::ptrdiff_t>(x);
    int64_t steps = last - first;
    // Near the diagonal a run is a pixel or two: step with the remainder.
    if (2 * climb > twice) {
        for (;;) {
            *p = pixel;
            if (--steps == 0) return;
            p += majorStep;
            rest += climb;
            if (rest >= twice) {
                rest -= twice;
                p += minorStep;
            }
        }
    }
    for (;;) {
        // The steps left before the offset grows (all of them for a straight line).
        const int64_t run =
            climb == 0 ? steps : std::min(steps, (twice - rest + climb - 1) / climb);
        if (majorStep == 1) {
            FillPixels(p, p + run, pixel);
        } else if (majorStep == -1) {
            FillPixels(p - (run - 1), p + 1, pixel);
        } else {
            Pixel* q = p;
            for (int64_t i = 0;; ++i) {
                *q = pixel;
                if (i + 1 == run) break;
                q += majorStep;
            }
        }
        steps -= run;
        if (steps == 0) return;
        p += run * majorStep + minorStep;
        rest += run * climb - twice;
    }
}

}  // namespace platform::ui
