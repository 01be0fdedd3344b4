#include "platform/ui/gdi/gdi_types.h"

#include <algorithm>
#include <cstdlib>

namespace platform::ui {

int32_t MulDiv(int32_t a, int32_t b, int32_t c) {
    const int64_t product = static_cast<int64_t>(a) * b;
    const int64_t half = (product < 0) != (c < 0) ? -(std::abs(c) / 2) : std::abs(c) / 2;
    return static_cast<int32_t>((product + half) / c);
}

Rect Rect::Intersect(const Rect& o) const {
    Rect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
           std::min(bottom, o.bottom)};
    if (r.IsEmpty()) return {};
    return r;
}

}  // namespace platform::ui
