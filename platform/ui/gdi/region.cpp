#include "platform/ui/gdi/region.h"

namespace platform::ui {
namespace {

bool Overlap(const Rect& a, const Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// What of `rect` lies outside `hole`, in at most four pieces: the band above
// the hole, the band below, and the parts left and right of it in between.
void Cut(const Rect& rect, const Rect& hole, std::vector<Rect>& out) {
    if (!Overlap(rect, hole)) {
        out.push_back(rect);
        return;
    }
    const int32_t top = std::max(rect.top, hole.top);
    const int32_t bottom = std::min(rect.bottom, hole.bottom);
    if (rect.top < top) out.push_back({rect.left, rect.top, rect.right, top});
    if (bottom < rect.bottom) out.push_back({rect.left, bottom, rect.right, rect.bottom});
    if (rect.left < hole.left) out.push_back({rect.left, top, hole.left, bottom});
    if (hole.right < rect.right) out.push_back({hole.right, top, rect.right, bottom});
}

// The one rectangle a and b make together, when they do: side by side with
// the same rows, or one above the other with the same columns.
bool Joins(const Rect& a, const Rect& b) {
    const bool sideBySide =
        a.top == b.top && a.bottom == b.bottom && (a.right == b.left || b.right == a.left);
    const bool stacked =
        a.left == b.left && a.right == b.right && (a.bottom == b.top || b.bottom == a.top);
    return sideBySide || stacked;
}

}  // namespace

Region::Region(const Rect& rect) {
    Add(rect);
}

void Region::Add(const Rect& rect) {
    if (rect.IsEmpty()) return;
    m_bounds = m_bounds.Union(rect);
    if (m_rects.size() >= kMaxRects) {
        m_rects.assign(1, m_bounds);
        return;
    }
    std::vector<Rect> pieces{rect};
    std::vector<Rect> cut;
    for (const Rect& held : m_rects) {
        cut.clear();
        for (const Rect& piece : pieces) Cut(piece, held, cut);
        pieces.swap(cut);
        if (pieces.empty()) return;
    }
    for (const Rect& piece : pieces) Place(piece);
}

void Region::Place(const Rect& piece) {
    for (Rect& held : m_rects) {
        if (Joins(held, piece)) {
            held = held.Union(piece);
            return;
        }
    }
    m_rects.push_back(piece);
}

void Region::Add(const Region& other) {
    for (const Rect& rect : other.m_rects) Add(rect);
}

Region Region::Intersect(const Rect& rect) const {
    Region inside;
    for (const Rect& held : m_rects) {
        const Rect part = held.Intersect(rect);
        if (part.IsEmpty()) continue;
        inside.m_rects.push_back(part);
        inside.m_bounds = inside.m_bounds.Union(part);
    }
    return inside;
}

bool Region::Intersects(const Rect& rect) const {
    if (rect.IsEmpty() || !Overlap(m_bounds, rect)) return false;
    for (const Rect& held : m_rects) {
        if (Overlap(held, rect)) return true;
    }
    return false;
}

int64_t Region::Area() const {
    int64_t area = 0;
    for (const Rect& held : m_rects) area += int64_t{held.Width()} * held.Height();
    return area;
}

}  // namespace platform::ui
