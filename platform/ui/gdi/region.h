#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/ui/gdi/gdi_types.h"

namespace platform::ui {

// A set of pixels as rectangles that never overlap: the parts of a window
// waiting for a paint. A feed that changes a few cells far apart asks for
// those cells alone, not for everything between them.
//
// Adding keeps the rectangles apart (the new one is cut around those held)
// and joins a piece with a held rectangle when together they form one. Past
// kMaxRects rectangles the region gives up its shape and becomes its
// bounding box: that many pieces cost more to walk than the pixels they
// spare. The rectangles are kept in order of their top rows (then left
// columns), so a question about a few rows looks at the pieces near those
// rows only.
class Region {
public:
    static constexpr size_t kMaxRects = 512;

    Region() = default;
    // One rectangle; nothing when it is empty.
    Region(const Rect& rect);  // not explicit: a rectangle is a region

    // Adds the pixels of rect / of every rectangle of other; empty ones add nothing.
    void Add(const Rect& rect);
    void Add(const Region& other);
    // Keeps the pixels inside rect only.
    Region Intersect(const Rect& rect) const;
    // Every rectangle moved by (dx, dy); the caller keeps them inside the int range.
    Region Offset(int32_t dx, int32_t dy) const;

    bool IsEmpty() const { return m_rects.empty(); }
    // Points into the region: never ask a temporary.
    std::span<const Rect> Rects() const& { return m_rects; }
    std::span<const Rect> Rects() const&& = delete;
    // The smallest rectangle holding the region; empty for an empty region.
    Rect Bounds() const { return m_bounds; }
    // Whether some pixel of rect lies in the region.
    bool Intersects(const Rect& rect) const;
    // Pixels held, counted once each.
    int64_t Area() const;

    // The same rectangles: kept in one order, the same pixels held the same way.
    bool operator==(const Region& other) const { return m_rects == other.m_rects; }

private:
    void Place(const Rect& piece);
    // The held rectangles that may have pixels on rows top .. bottom - 1:
    // those starting above bottom and fewer than the tallest's height above top.
    std::span<const Rect> Near(int64_t top, int64_t bottom) const;

    std::vector<Rect> m_rects;
    Rect m_bounds;
    int32_t m_tallest = 0;  // no held rectangle is taller
};

}  // namespace platform::ui
