#include "platform/ui/gdi/gdi_types.h"

#include <algorithm>
#include <cstdlib>

namespace platform::ui {

// -1 for a zero divisor or a result past the int range, as the window
// system answers; INT_MIN as divisor has no int magnitude, hence 64 bits.
int32_t MulDiv(int32_t a, int32_t b, int32_t c) {
    if (c == 0) return -1;
    const int64_t product = static_cast<int64_t>(a) * b;
    const int64_t magnitude = std::abs(int64_t{c});
    // Halves round away from zero whatever the divisor's sign.
    const int64_t half = product < 0 ? -(magnitude / 2) : magnitude / 2;
    const int64_t result = (product + half) / c;
    if (result < INT32_MIN || result > INT32_MAX) return -1;
    return static_cast<int32_t>(result);
}

Rect Rect::Intersect(const Rect& o) const {
    Rect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
           std::min(bottom, o.bottom)};
    if (r.IsEmpty()) return {};
    return r;
}

Rect Rect::Union(const Rect& o) const {
    if (o.IsEmpty()) return IsEmpty() ? Rect{} : *this;
    if (IsEmpty()) return o;
    return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right),
            std::max(bottom, o.bottom)};
}

}  // namespace platform::ui
