#include "platform/ui/gdi/gdi_types.h"

#include <algorithm>

namespace platform::ui {

Rect Rect::Intersect(const Rect& o) const {
    Rect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
           std::min(bottom, o.bottom)};
    if (r.IsEmpty()) return {};
    return r;
}

}  // namespace platform::ui
