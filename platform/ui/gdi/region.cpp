#include "platform/ui/gdi/region.h"

#include <algorithm>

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

bool TopLeftFirst(const Rect& a, const Rect& b) {
    return a.top != b.top ? a.top < b.top : a.left < b.left;
}

// Rows of a rectangle; INT32_MAX for any taller one (its height would leave the int range).
int32_t RowsOf(const Rect& r) {
    return static_cast<int32_t>(std::min<int64_t>(int64_t{r.bottom} - r.top, INT32_MAX));
}

int32_t Clamped(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

Region::Region(const Rect& rect) {
    Add(rect);
}

std::span<const Rect> Region::Near(int64_t top, int64_t bottom) const {
    // A rectangle reaches row `top` only if it starts fewer than m_tallest rows above it.
    const int64_t reach = m_tallest == INT32_MAX ? int64_t{1} << 33 : m_tallest;
    const int32_t from = Clamped(top - reach + 1);
    const int32_t to = Clamped(bottom);
    const auto first = std::lower_bound(m_rects.begin(), m_rects.end(), from,
                                        [](const Rect& r, int32_t y) { return r.top < y; });
    const auto last = std::lower_bound(first, m_rects.end(), to,
                                       [](const Rect& r, int32_t y) { return r.top < y; });
    return {first, last};
}

void Region::Add(const Rect& rect) {
    if (rect.IsEmpty()) return;
    const bool apart = !Overlap(m_bounds, rect);
    m_bounds = m_bounds.Union(rect);
    if (m_rects.size() >= kMaxRects) {
        m_rects.assign(1, m_bounds);
        m_tallest = RowsOf(m_bounds);
        return;
    }
    const std::span<const Rect> near =
        apart ? std::span<const Rect>{} : Near(rect.top, rect.bottom);
    if (std::none_of(near.begin(), near.end(),
                     [&](const Rect& held) { return Overlap(held, rect); })) {
        Place(rect);
        return;
    }
    std::vector<Rect> pieces{rect};
    std::vector<Rect> cut;
    for (const Rect& held : near) {
        cut.clear();
        for (const Rect& piece : pieces) Cut(piece, held, cut);
        pieces.swap(cut);
        if (pieces.empty()) return;
    }
    for (const Rect& piece : pieces) Place(piece);
}

void Region::Place(const Rect& piece) {
    // A rectangle that joins the piece ends on its top row or starts on its
    // bottom row at the latest.
    const std::span<const Rect> near = Near(int64_t{piece.top} - 1, int64_t{piece.bottom} + 1);
    const auto joined = std::find_if(near.begin(), near.end(),
                                     [&](const Rect& held) { return Joins(held, piece); });
    Rect placed = piece;
    if (joined != near.end()) {
        placed = joined->Union(piece);
        m_rects.erase(m_rects.begin() + (&*joined - m_rects.data()));
    }
    m_tallest = std::max(m_tallest, RowsOf(placed));
    m_rects.insert(std::upper_bound(m_rects.begin(), m_rects.end(), placed, TopLeftFirst), placed);
}

void Region::Add(const Region& other) {
    for (const Rect& rect : other.m_rects) Add(rect);
}

Region Region::Intersect(const Rect& rect) const {
    Region inside;
    const std::span<const Rect> near = Near(rect.top, rect.bottom);
    inside.m_rects.reserve(near.size());
    // Cutting every piece to one rectangle keeps them apart and in order.
    for (const Rect& held : near) {
        const Rect part = held.Intersect(rect);
        if (part.IsEmpty()) continue;
        inside.m_rects.push_back(part);
        inside.m_bounds = inside.m_bounds.Union(part);
        inside.m_tallest = std::max(inside.m_tallest, RowsOf(part));
    }
    return inside;
}

Region Region::Offset(int32_t dx, int32_t dy) const {
    Region moved = *this;
    for (Rect& held : moved.m_rects)
        held = {held.left + dx, held.top + dy, held.right + dx, held.bottom + dy};
    if (!IsEmpty())
        moved.m_bounds = {m_bounds.left + dx, m_bounds.top + dy, m_bounds.right + dx,
                          m_bounds.bottom + dy};
    return moved;
}

bool Region::Intersects(const Rect& rect) const {
    if (rect.IsEmpty() || !Overlap(m_bounds, rect)) return false;
    const std::span<const Rect> near = Near(rect.top, rect.bottom);
    return std::any_of(near.begin(), near.end(),
                       [&](const Rect& held) { return Overlap(held, rect); });
}

int64_t Region::Area() const {
    int64_t area = 0;
    for (const Rect& held : m_rects) area += int64_t{held.Width()} * held.Height();
    return area;
}

}  // namespace platform::ui
