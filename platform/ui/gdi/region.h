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
// spare.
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

    bool operator==(const Region&) const = default;

private:
    void Place(const Rect& piece);

    std::vector<Rect> m_rects;
    Rect m_bounds;
};

}  // namespace platform::ui
