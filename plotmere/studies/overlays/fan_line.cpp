/*
 * Extends a line through two points to the top or bottom value, keeping its end between the
 * columns left and right.
 */
#include "plotmere/studies/overlays/fan_line.h"

#include <algorithm>
#include <cmath>

std::optional<FanLineEnd> FanLineEndPoint(int32_t x1, double startValue, int32_t x2, double level,
                                          double top, double bottom, double left, double right) {
    if (x2 == x1) return std::nullopt;
    const double slope = (level - startValue) / (x2 - x1);
    if (slope == 0.0 || !std::isfinite(slope)) return std::nullopt;
    const double target = slope > 0 ? top : bottom;
    double x = x1 + (target - startValue) / slope;
    if (!std::isfinite(x) || x < left || x > right) {
        // Beyond the pane: the line ends at the side it leaves by.
        x = std::isfinite(x) ? std::clamp(x, left, right) : (x2 > x1 ? right : left);
    }
    // The value is worked out again at the final x, so a held end stays on the line: from (0, 50)
    // through (10, 51) a top of 100 is met at x = 500, but right = 200 gives (200, 70).
    return FanLineEnd{x, startValue + slope * (x - x1)};
}
