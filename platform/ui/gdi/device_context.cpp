/*
 * Keeps the drawing state and converts between logical coordinates and device pixels. Callers draw
 * and clip in logical units; ToDevice maps them through the origins, and through the extents in
 * anisotropic mode, and ToLogical goes back. The clip and paint region are stored in device
 * pixels, so a later change of mapping does not move them. SaveDC and RestoreDC copy the whole
 * state to and from a stack, so everything set here travels together.
 */
#include "platform/ui/gdi/device_context.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace platform::ui {

Pen DeviceContext::SelectPen(const Pen& pen) {
    // The old value comes back, as from the other setters, so a caller can select it again when
    // done.
    return std::exchange(m_state.pen, pen);
}
Brush DeviceContext::SelectBrush(const Brush& brush) {
    return std::exchange(m_state.brush, brush);
}
LogFont DeviceContext::SelectFont(const LogFont& font) {
    return std::exchange(m_state.font, font);
}

COLORREF DeviceContext::SetTextColor(COLORREF color) {
    return std::exchange(m_state.textColor, color);
}
COLORREF DeviceContext::SetBkColor(COLORREF color) {
    return std::exchange(m_state.bkColor, color);
}
int32_t DeviceContext::SetBkMode(int32_t mode) {
    // An unknown mode changes nothing and is reported as 0.
    if (mode != kTransparent && mode != kOpaque) return 0;
    return std::exchange(m_state.bkMode, mode);
}
uint32_t DeviceContext::SetTextAlign(uint32_t flags) {
    return std::exchange(m_state.textAlign, flags);
}

Point DeviceContext::SetWindowOrg(int32_t x, int32_t y) {
    return std::exchange(m_state.origin, Point{x, y});
}

int32_t DeviceContext::SetMapMode(int32_t mode) {
    if (mode != kMmText && mode != kMmAnisotropic) return 0;
    return std::exchange(m_state.mapMode, mode);
}

// Extents of 0 would divide by zero; the window system refuses them too.
Size DeviceContext::SetWindowExt(int32_t cx, int32_t cy) {
    // A refusal returns the extent still in force.
    if (cx == 0 || cy == 0) return m_state.windowExt;
    return std::exchange(m_state.windowExt, Size{cx, cy});
}

Size DeviceContext::SetViewportExt(int32_t cx, int32_t cy) {
    if (cx == 0 || cy == 0) return m_state.viewportExt;
    return std::exchange(m_state.viewportExt, Size{cx, cy});
}

Point DeviceContext::SetViewportOrg(int32_t x, int32_t y) {
    return std::exchange(m_state.viewportOrg, Point{x, y});
}

namespace {

// A flipped axis maps a rectangle's corners the wrong way round.
Rect Normalized(const Rect& r) {
    return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
            std::max(r.top, r.bottom)};
}

int32_t ClampToInt32(__int128 v) {
    return static_cast<int32_t>(std::clamp<__int128>(v, INT32_MIN, INT32_MAX));
}

// One axis of the mapping, in wide arithmetic: origins and coordinates from a
// damaged file can lie at both ends of the int32_t range, and what falls off
// it is clamped to the drawable edge rather than wrapped to the other side.
int32_t MapAxis(int32_t v, int32_t windowOrg, int64_t windowExt, int64_t viewportExt,
                int32_t viewportOrg) {
    const __int128 offset = __int128{v} - windowOrg;
    // Equal extents cancel out, so the multiplication and division can be skipped with the same
    // result.
    if (windowExt == viewportExt) return ClampToInt32(offset + viewportOrg);
    const __int128 product = offset * viewportExt;
    // Adding half the divisor away from zero turns truncation into rounding to nearest. With
    // offset 5, window extent 10 and viewport extent 3, 15 + 5 = 20 gives 2; offset -5 gives -2.
    // Half is taken as a magnitude so that a negative window extent rounds alike.
    const __int128 half = windowExt / 2 < 0 ? -(windowExt / 2) : windowExt / 2;
    const __int128 rounded = product < 0 ? product - half : product + half;
    return ClampToInt32(rounded / windowExt + viewportOrg);
}

// MapAxis at one unit a pixel, where three int32_t values cannot leave int64_t:
// every line end and corner drawn goes through here.
int32_t ShiftAxis(int32_t v, int32_t windowOrg, int32_t viewportOrg) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(int64_t{v} - windowOrg + viewportOrg, INT32_MIN, INT32_MAX));
}

}  // namespace

Point DeviceContext::ToDevice(int32_t x, int32_t y) const {
    const State& s = m_state;
    // Outside anisotropic mode the extents are ignored and only the origins count: x 30 with
    // window origin 10 and viewport origin 5 lands on 25.
    if (s.mapMode != kMmAnisotropic) {
        return {ShiftAxis(x, s.origin.x, s.viewportOrg.x), ShiftAxis(y, s.origin.y, s.viewportOrg.y)};
    }
    return {MapAxis(x, s.origin.x, s.windowExt.cx, s.viewportExt.cx, s.viewportOrg.x),
            MapAxis(y, s.origin.y, s.windowExt.cy, s.viewportExt.cy, s.viewportOrg.y)};
}

LogFont DeviceContext::DeviceFont() const {
    LogFont font = m_state.font;
    if (m_state.mapMode == kMmAnisotropic) {
        // By magnitude, keeping the sign that tells cell from character height.
        const Size& w = m_state.windowExt;
        const Size& v = m_state.viewportExt;
        // Both origins are 0 because a height is a length, not a position. Height -12 with extents
        // 100 and 200 becomes -24.
        font.height = MapAxis(font.height, 0, std::abs(int64_t{w.cy}), std::abs(int64_t{v.cy}), 0);
        font.width = MapAxis(font.width, 0, std::abs(int64_t{w.cx}), std::abs(int64_t{v.cx}), 0);
    }
    return font;
}

void DeviceContext::FillStripes(int32_t top, int32_t bottom, std::span<const int32_t> edges,
                                std::span<const COLORREF> colors) {
    // Stripes lie between neighbouring edges, so 4 edges with 5 colours draw 3 stripes. The test
    // for empty edges keeps size() - 1 from wrapping round.
    const size_t count = std::min(colors.size(), edges.empty() ? 0 : edges.size() - 1);
    for (size_t i = 0; i < count; ++i)
        FillSolidRect({edges[i], top, edges[i + 1], bottom}, colors[i]);
}

void DeviceContext::VerticalLines(std::span<const int32_t> xs, int32_t top, int32_t bottom,
                                  const Pen& pen) {
    for (const int32_t x : xs) {
        // The previous pen is not put back, so after a non-empty list the given pen stays
        // selected.
        SelectPen(pen);
        MoveTo(x, top);
        LineTo(x, bottom);
    }
}

void DeviceContext::FillStripesUnderLines(int32_t top, int32_t bottom,
                                          std::span<const int32_t> edges,
                                          std::span<const COLORREF> colors,
                                          std::span<const int32_t> xs, const Pen& pen) {
    // The stripes go first, otherwise they would cover the lines.
    FillStripes(top, bottom, edges, colors);
    VerticalLines(xs, top, bottom, pen);
}

Rect DeviceContext::ToDevice(const Rect& r) const {
    // The corners are not reordered: on a flipped axis left can exceed right, which is why
    // RectVisible and SetPaintRegion pass the result through Normalized.
    const Point tl = ToDevice(r.left, r.top);
    const Point br = ToDevice(r.right, r.bottom);
    return {tl.x, tl.y, br.x, br.y};
}

Point DeviceContext::ToLogical(Point device) const {
    const State& s = m_state;
    if (s.mapMode != kMmAnisotropic) {
        // Extents of 1 and 1 make MapAxis a plain shift, with the two origins swapped against
        // ToDevice.
        return {MapAxis(device.x, s.viewportOrg.x, 1, 1, s.origin.x),
                MapAxis(device.y, s.viewportOrg.y, 1, 1, s.origin.y)};
    }
    // Origins and extents swap roles against ToDevice. Rounding can lose detail on the way: with
    // extents 10 and 3 and zero origins, logical 5 maps to pixel 2, which maps back to 7.
    return {MapAxis(device.x, s.viewportOrg.x, s.viewportExt.cx, s.windowExt.cx, s.origin.x),
            MapAxis(device.y, s.viewportOrg.y, s.viewportExt.cy, s.windowExt.cy, s.origin.y)};
}

// A flipped axis turns the corners round.
Rect DeviceContext::ToLogical(const Rect& device) const {
    const Point a = ToLogical(Point{device.left, device.top});
    const Point b = ToLogical(Point{device.right, device.bottom});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

Rect DeviceContext::DeviceClipBox() const {
    const std::optional<Rect> bounds = DeviceBounds();
    // Without known bounds the box starts as the whole int32_t range, and only the clip narrows
    // it.
    Rect device{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
    if (bounds) device = *bounds;
    if (m_state.clip) device = device.Intersect(*m_state.clip);
    return device;
}

Rect DeviceContext::GetClipBox() const {
    const Rect device = DeviceClipBox();
    // Tested before mapping, because ToLogical reorders corners and would turn an inverted, empty
    // box into a real area.
    if (device.IsEmpty()) return {};
    return ToLogical(device);
}

std::optional<Point> DeviceContext::PlainShift(const Rect& bounds) const {
    const State& s = m_state;
    // Scaling can't be expressed as one shift, so callers then map each rectangle.
    if (s.mapMode == kMmAnisotropic) return std::nullopt;
    const int64_t dx = int64_t{s.viewportOrg.x} - s.origin.x;
    const int64_t dy = int64_t{s.viewportOrg.y} - s.origin.y;
    const auto fits = [](int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; };
    // Both the shift and the shifted bounds must fit. Otherwise ToDevice would clamp some edges,
    // and moving the region as a whole would give a different result.
    if (!fits(dx) || !fits(dy) || !fits(bounds.left + dx) || !fits(bounds.right + dx) ||
        !fits(bounds.top + dy) || !fits(bounds.bottom + dy))
        return std::nullopt;
    return Point{static_cast<int32_t>(dx), static_cast<int32_t>(dy)};
}

// A paint region moves as a whole: added again rectangle by rectangle, a
// region of a few hundred cells costs more than the cells' drawing.
void DeviceContext::SetPaintRegion(const Region& logical) {
    if (const std::optional<Point> shift = PlainShift(logical.Bounds())) {
        // A new Region replaces the old one instead of changing it in place, since states saved by
        // SaveDC may share the old one.
        m_state.paintRegion = std::make_shared<Region>(logical.Offset(shift->x, shift->y));
        return;
    }
    auto device = std::make_shared<Region>();
    for (const Rect& rect : logical.Rects()) device->Add(Normalized(ToDevice(rect)));
    m_state.paintRegion = std::move(device);
}

Region DeviceContext::GetPaintRegion() const {
    const Rect box = DeviceClipBox();
    if (box.IsEmpty()) return {};
    // With no paint region set, the whole clip box is to be painted.
    if (!m_state.paintRegion) return ToLogical(box);
    const Region inside = m_state.paintRegion->Intersect(box);
    if (inside.IsEmpty()) return {};
    const Rect bounds = ToLogical(inside.Bounds());
    const std::optional<Point> shift = PlainShift(bounds);
    // The bounds must map forward to exactly the same pixels. If ToLogical clamped them they would
    // not, and the rectangles are then converted one by one.
    if (shift && ToDevice(bounds) == inside.Bounds()) return inside.Offset(-shift->x, -shift->y);
    Region logical;
    for (const Rect& rect : inside.Rects()) logical.Add(ToLogical(rect));
    return logical;
}

bool DeviceContext::RectVisible(const Rect& logical) const {
    // Reordered before intersecting, or a rectangle on a flipped axis would count as empty.
    const Rect device = Normalized(ToDevice(logical)).Intersect(DeviceClipBox());
    if (device.IsEmpty()) return false;
    return !m_state.paintRegion || m_state.paintRegion->Intersects(device);
}

void DeviceContext::IntersectClipRect(const Rect& logical) {
    const Rect device = ToDevice(logical);
    // Can only narrow an existing clip; the first rectangle becomes the clip as it stands.
    m_state.clip = m_state.clip ? m_state.clip->Intersect(device) : device;
}

void DeviceContext::SelectClipRect(const std::optional<Rect>& logical) {
    // Replaces the clip instead of narrowing it, and drops the paint region too. With nullopt only
    // the device bounds still limit drawing.
    m_state.clip.reset();
    m_state.paintRegion.reset();
    if (logical) m_state.clip = ToDevice(*logical);
}

int32_t DeviceContext::SaveDC() {
    m_saved.push_back(m_state);
    // The level is the new depth, counted from 1, and can be handed to RestoreDC.
    return static_cast<int32_t>(m_saved.size());
}

bool DeviceContext::RestoreDC(int32_t level) {
    const auto count = static_cast<int32_t>(m_saved.size());
    // Negative levels count back from the newest: with 3 saved, -1 means 3 and -3 means 1, while
    // -4 becomes 0 and is refused.
    if (level < 0) level = count + 1 + level;
    if (level < 1 || level > count) return false;
    m_state = m_saved[static_cast<size_t>(level - 1)];
    // The restored level goes along with those above it, so each save can be restored once.
    m_saved.resize(static_cast<size_t>(level - 1));
    return true;
}

Point DeviceContext::MoveTo(int32_t x, int32_t y) {
    return std::exchange(m_state.position, Point{x, y});
}

void DeviceContext::Polyline(std::span<const Point> points) {
    if (points.empty()) return;
    MoveTo(points.front().x, points.front().y);
    // A single point moves the position but draws no line.
    for (const Point& p : points.subspan(1)) LineTo(p.x, p.y);
}

}  // namespace platform::ui
