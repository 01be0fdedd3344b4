/*
 * Answers questions about the cursor and monitors through a replaceable ScreenService, falling
 * back to one backed by Qt. The free functions fetch the service on each call, so a replacement
 * takes effect at once. With no monitors reported, WorkAreaNearest and VirtualScreenSize use a
 * fixed 800x600 area.
 */
#include "platform/ui/window/screen.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <limits>

namespace platform::ui {
namespace {

constexpr Rect kNoScreen{0, 0, 800, 600};

Rect RectOf(const QRect& r) {
    // QRect::right() is left + width - 1, while Rect's right and bottom edges are exclusive, so
    // they are computed from the size: left 0 and width 1920 give 1920, not 1919.
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

class ToolkitScreens final : public ScreenService {
public:
    Point GetCursorPos() const override {
        const QPoint at = QCursor::pos();
        return {at.x(), at.y()};
    }
    std::vector<Monitor> GetMonitors() const override {
        std::vector<Monitor> monitors;
        for (const QScreen* screen : QGuiApplication::screens()) {
            monitors.push_back({RectOf(screen->geometry()), RectOf(screen->availableGeometry())});
        }
        return monitors;
    }
};

ScreenService* g_service = nullptr;

// How far the point lies outside the area, squared; 0 inside.
int64_t DistanceSquared(const Rect& area, Point p) {
    // The last column inside is right - 1, so with right at 1920 a point at x 1920 is 1 away.
    // Widening to 64 bits before subtracting avoids 32-bit overflow.
    const int64_t dx = p.x < area.left     ? int64_t{area.left} - p.x
                       : p.x >= area.right ? int64_t{p.x} - (area.right - 1)
                                           : 0;
    const int64_t dy = p.y < area.top       ? int64_t{area.top} - p.y
                       : p.y >= area.bottom ? int64_t{p.y} - (area.bottom - 1)
                                            : 0;
    return dx * dx + dy * dy;
}

}  // namespace

ScreenService& GetScreenService() {
    static ToolkitScreens toolkit;
    return g_service != nullptr ? *g_service : toolkit;
}

void SetScreenService(ScreenService* service) {
    // The pointer is not owned and must stay valid while set; null brings the Qt service back.
    g_service = service;
}

Point GetCursorPos() {
    return GetScreenService().GetCursorPos();
}

std::optional<Rect> MonitorWorkAreaNearest(Point screen) {
    std::optional<Rect> nearest;
    int64_t best = std::numeric_limits<int64_t>::max();
    for (const Monitor& monitor : GetScreenService().GetMonitors()) {
        const int64_t distance = DistanceSquared(monitor.area, screen);
        // The strict comparison lets the first listed monitor win a tie. Distance is measured to
        // the full area, so a point outside the work area still finds its own monitor.
        if (distance < best) {
            best = distance;
            nearest = monitor.workArea;
        }
    }
    return nearest;
}

Rect WorkAreaNearest(Point screen) {
    return MonitorWorkAreaNearest(screen).value_or(kNoScreen);
}

Size VirtualScreenSize() {
    Rect all;
    for (const Monitor& monitor : GetScreenService().GetMonitors()) all = all.Union(monitor.area);
    if (all.IsEmpty()) return {kNoScreen.Width(), kNoScreen.Height()};
    return {all.Width(), all.Height()};
}

}  // namespace platform::ui
