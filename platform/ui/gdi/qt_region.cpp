/*
 * Both ways copy rectangle by rectangle, adding the offset towards Qt and subtracting it on the
 * way back.
 */
#include "platform/ui/gdi/qt_region.h"

namespace platform::ui {

QRegion ToQRegion(const Region& region, Point offset) {
    QRegion out;
    for (const Rect& rect : region.Rects())
        out += QRect(rect.left + offset.x, rect.top + offset.y, rect.Width(), rect.Height());
    return out;
}

Region FromQRegion(const QRegion& region, Point offset) {
    Region out;
    for (const QRect& rect : region) {
        const int32_t left = rect.left() - offset.x;
        const int32_t top = rect.top() - offset.y;
        // The far edges come from width and height, since QRect::right() is left + width - 1.
        out.Add({left, top, left + rect.width(), top + rect.height()});
    }
    return out;
}

}  // namespace platform::ui
