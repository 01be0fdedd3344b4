#include "platform/ui/window/screen.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <limits>

namespace platform::ui {
namespace {

// How far the point lies outside the area, squared; 0 inside.
int64_t DistanceSquared(const QRect& area, QPoint p) {
    const int64_t dx = p.x() < area.left()    ? area.left() - p.x()
                       : p.x() > area.right() ? p.x() - area.right()
                                              : 0;
    const int64_t dy = p.y() < area.top()      ? area.top() - p.y()
                       : p.y() > area.bottom() ? p.y() - area.bottom()
                                               : 0;
    return dx * dx + dy * dy;
}

}  // namespace

Point GetCursorPos() {
    const QPoint at = QCursor::pos();
    return {at.x(), at.y()};
}

Rect WorkAreaNearest(Point screen) {
    const QPoint p(screen.x, screen.y);
    const QScreen* nearest = nullptr;
    int64_t best = std::numeric_limits<int64_t>::max();
    for (const QScreen* candidate : QGuiApplication::screens()) {
        const int64_t distance = DistanceSquared(candidate->geometry(), p);
        if (distance < best) {
            best = distance;
            nearest = candidate;
        }
    }
    if (nearest == nullptr) return {0, 0, 800, 600};
    const QRect area = nearest->availableGeometry();
    return {area.left(), area.top(), area.left() + area.width(), area.top() + area.height()};
}

}  // namespace platform::ui
