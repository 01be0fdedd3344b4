#include "platform/ui/gdi/image_context.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/ui/gdi/image_context_qt.h"
#include "platform/ui/gdi/line_spans.h"
#include "platform/ui/gdi/picture_memory.h"
#include "platform/ui/gdi/pixel_rules.h"
#include "platform/ui/gdi/pixel_runs.h"
#include "platform/ui/gdi/qt_color.h"
#include "platform/ui/gdi/qt_font.h"
#include "platform/ui/gdi/text_stamps.h"

namespace platform::ui {

struct ImageContext::Impl {
    QImage image;
    mutable std::optional<LogFont> fontFor;
    mutable QFont font;
    mutable int32_t ascent = 0;
    mutable int32_t descent = 0;

    const QFont& FontOf(const LogFont& lf) const {
        if (fontFor != lf) {
            font = FontFromLogFont(lf);
            fontFor = lf;
            const QFontMetrics fm(font);
            ascent = fm.ascent();
            descent = fm.descent();
        }
        return font;
    }
};

QImage& ImageOf(ImageContext& dc) {
    return dc.GetImpl().image;
}
const QImage& ImageOf(const ImageContext& dc) {
    return dc.GetImpl().image;
}

QImage ImageOfBitmap(const Bitmap& bitmap) {
    QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_ARGB32);
    for (int32_t y = 0; y < bitmap.Height(); ++y) {
        for (int32_t x = 0; x < bitmap.Width(); ++x) {
            const COLORREF color = bitmap.At(x, y);
            image.setPixel(x, y, color == kColorNone ? 0 : ToQColor(color).rgba());
        }
    }
    return image;
}

namespace {

enum class Combine { kCopy, kXor, kOr, kAnd };

QRgb Apply(Combine how, QRgb dst, QRgb src) {
    const QRgb d = dst & 0xFFFFFF;
    const QRgb s = src & 0xFFFFFF;
    switch (how) {
        case Combine::kCopy:
            return 0xFF000000 | s;
        case Combine::kXor:
            return 0xFF000000 | (d ^ s);
        case Combine::kOr:
            return 0xFF000000 | (d | s);
        case Combine::kAnd:
            return 0xFF000000 | (d & s);
    }
    return dst;
}

// Draws through QPainter for what the pixel walkers don't do themselves (wide
// pens, ellipses, text) in device pixels, with the context's clip and no smoothing.
class ScopedPainter {
public:
    ScopedPainter(QImage& image, const Rect& deviceClip) : m_painter(&image) {
        m_painter.setRenderHint(QPainter::Antialiasing, false);
        m_painter.setClipRect(
            QRect(deviceClip.left, deviceClip.top, deviceClip.Width(), deviceClip.Height()));
    }
    QPainter* operator->() { return &m_painter; }
    QPainter& operator*() { return m_painter; }

private:
    QPainter m_painter;
};

// A pen wider than the picture can't show more of itself; bounding it keeps a
// damaged width from a file out of the stroker's arithmetic.
QPen ToQPen(const Pen& pen, const QImage& image) {
    QPen qpen(ToQColor(pen.color));
    qpen.setWidth(std::clamp(pen.width, 1, 4 * (image.width() + image.height())));
    qpen.setCapStyle(Qt::RoundCap);
    qpen.setJoinStyle(Qt::RoundJoin);
    // A styled pen wider than a pixel keeps its dashes only when made geometric;
    // otherwise it draws solid, as plot code expects of a plainly created pen.
    const auto pattern = DashPattern(pen.style);
    if (!pattern.empty() && (pen.style & kPsGeometric) != 0) {
        // Qt measures dashes in pen widths; ours are fixed pixel lengths.
        QList<qreal> dashes;
        for (int32_t len : pattern) dashes.append(qreal(len) / qpen.widthF());
        qpen.setDashPattern(dashes);
        qpen.setCapStyle(Qt::FlatCap);
    }
    return qpen;
}

}  // namespace

ImageContext::ImageContext(int32_t width, int32_t height, COLORREF fill)
    : m_impl(std::make_unique<Impl>()) {
    m_impl->image = MakePictureImage(std::max(1, width), std::max(1, height));
    m_impl->image.fill(ToQRgb(fill == kColorNone ? 0xFFFFFF : fill));
}

ImageContext::ImageContext(const Bitmap& bitmap)
    : ImageContext(bitmap.Width(), bitmap.Height(), 0) {
    for (int32_t y = 0; y < bitmap.Height(); ++y) {
        for (int32_t x = 0; x < bitmap.Width(); ++x) {
            m_impl->image.setPixel(x, y, ToQRgb(bitmap.At(x, y)) | 0xFF000000);
        }
    }
}

ImageContext::~ImageContext() = default;

int32_t ImageContext::Width() const {
    return m_impl->image.width();
}
int32_t ImageContext::Height() const {
    return m_impl->image.height();
}

Bitmap ImageContext::ToBitmap() const {
    Bitmap out(Width(), Height());
    for (int32_t y = 0; y < Height(); ++y) {
        for (int32_t x = 0; x < Width(); ++x) out.Set(x, y, FromQRgb(m_impl->image.pixel(x, y)));
    }
    return out;
}

namespace {

// The picture's pixels as drawing reaches them: the row pointer is taken once
// (QImage would check for a shared copy on every row it hands out), so a
// surface is made per operation and never kept across one.
struct Surface {
    QRgb* bits;
    qsizetype stride;  // pixels from one row to the next
    Rect clip;         // device, within the image

    QRgb* Row(int32_t y) { return bits + y * stride; }
    void Put(int32_t x, int32_t y, QRgb color, Combine how = Combine::kCopy) {
        if (!clip.Contains(x, y)) return;
        QRgb& pixel = Row(y)[x];
        pixel = Apply(how, pixel, color);
    }
};

Surface MakeSurface(QImage& image, const std::optional<Rect>& clip) {
    const Rect whole{0, 0, image.width(), image.height()};
    return {reinterpret_cast<QRgb*>(image.bits()),
            image.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb)),
            clip ? whole.Intersect(*clip) : whole};
}

// Every cache line of the rectangle's pixels asked for at once, to be
// written: a paint of scattered cells reaches rows far apart in memory, and
// fetched a row at a time as they are written, each row waited for the last.
void PrefetchForWrite(Surface& s, const Rect& r) {
    constexpr int32_t kLinePixels = 64 / sizeof(QRgb);
    for (int32_t y = r.top; y < r.bottom; ++y) {
        const QRgb* const row = s.Row(y);
        for (int32_t x = r.left; x < r.right; x += kLinePixels) __builtin_prefetch(row + x, 1);
        __builtin_prefetch(row + r.right - 1, 1);
    }
}

struct Shift {
    int64_t x;
    int64_t y;
};

// Copies into the target's device pixels from a picture at one pixel a unit:
// target pixel (x, y) takes source device pixel (x + shift.x, y + shift.y),
// for x and y up to the last (where the source's logical coordinates reach
// the int range's top). A row at a time, reaching the pixels a copy pixel by
// pixel would reach; the source has no transparent pixels.
void CopyRows(Surface& surface, const Rect& target, const QImage& from, Shift shift, Shift last) {
    const int64_t left = std::max<int64_t>(target.left, -shift.x);
    const int64_t right =
        std::min({int64_t{target.right}, int64_t{from.width()} - shift.x, last.x + 1});
    const int64_t top = std::max<int64_t>(target.top, -shift.y);
    const int64_t bottom =
        std::min({int64_t{target.bottom}, int64_t{from.height()} - shift.y, last.y + 1});
    if (left >= right || top >= bottom) return;
    // Whole rows of pictures of one width lie end to end: a few large copies
    // move them faster than a copy per row. The blocks go last to first: a
    // back buffer's last painted rows (a window's lower panes and scales) are
    // still in the core's cache, and copied first they are read from there
    // before the copy's own traffic pushes them out. The pictures are two,
    // so the order changes no pixel.
    if (left == 0 && right == from.width() && shift.x == 0 && surface.stride == from.width() &&
        from.bytesPerLine() == from.width() * qsizetype{sizeof(QRgb)}) {
        constexpr int64_t kBlockPixels = (512 * 1024) / sizeof(QRgb);
        const auto* first =
            reinterpret_cast<const QRgb*>(from.constScanLine(static_cast<int>(top + shift.y)));
        QRgb* const target = surface.Row(static_cast<int32_t>(top));
        for (int64_t end = (bottom - top) * from.width(); end > 0;) {
            const int64_t start = std::max<int64_t>(end - kBlockPixels, 0);
            std::copy(first + start, first + end, target + start);
            end = start;
        }
        return;
    }
    PrefetchForWrite(surface, Rect{static_cast<int32_t>(left), static_cast<int32_t>(top),
                                   static_cast<int32_t>(right), static_cast<int32_t>(bottom)});
    // Row addresses stepped by hand: a paint of scattered cells copies
    // thousands of short rows, and asking the picture for each costs more
    // than copying it.
    const qsizetype stride = from.bytesPerLine() / qsizetype{sizeof(QRgb)};
    const auto* pixels = reinterpret_cast<const QRgb*>(from.constBits());
    for (int64_t y = top; y < bottom; ++y) {
        const QRgb* line = pixels + (y + shift.y) * stride;
        std::copy(line + left + shift.x, line + right + shift.x,
                  surface.Row(static_cast<int32_t>(y)) + left);
    }
}

}  // namespace

namespace {

// The colour a brush gives a device pixel, or nothing where it leaves it alone.
std::optional<QRgb> BrushPixel(const Brush& brush, int32_t bkMode, COLORREF bkColor, int32_t x,
                               int32_t y) {
    if (brush.kind == BrushKind::kHollow || brush.color == kColorNone) return std::nullopt;
    if (brush.kind == BrushKind::kSolid || HatchHit(brush.hatch, x, y)) return ToQRgb(brush.color);
    if (bkMode == kOpaque && bkColor != kColorNone) return ToQRgb(bkColor);
    return std::nullopt;
}

// A solid brush gives every pixel the same colour, so it is combined a row
// at a time rather than asking the brush pixel by pixel: solid fills are most
// of what charts draw (bars, bodies, columns, backgrounds).
void FillSolid(Surface& s, const Rect& r, QRgb color, Combine how) {
    const auto width = static_cast<size_t>(r.right - r.left);
    for (int32_t y = r.top; y < r.bottom; ++y) {
        QRgb* const row = s.Row(y) + r.left;
        if (how == Combine::kCopy) {
            FillPixels(row, row + width, Apply(Combine::kCopy, 0, color));
            continue;
        }
        for (size_t x = 0; x < width; ++x) row[x] = Apply(how, row[x], color);
    }
}

void FillDevice(Surface& s, const Rect& device, const Brush& brush, int32_t bkMode,
                COLORREF bkColor, Combine how) {
    const Rect r = device.Intersect(s.clip);
    if (r.IsEmpty()) return;
    if (brush.kind == BrushKind::kSolid && brush.color != kColorNone) {
        FillSolid(s, r, ToQRgb(brush.color), how);
        return;
    }
    for (int32_t y = r.top; y < r.bottom; ++y) {
        for (int32_t x = r.left; x < r.right; ++x) {
            if (const auto c = BrushPixel(brush, bkMode, bkColor, x, y)) s.Put(x, y, *c, how);
        }
    }
}

Rect Normalized(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    return {std::min(left, right), std::min(top, bottom), std::max(left, right),
            std::max(top, bottom)};
}

int32_t SaturatedAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{a} + b, INT32_MIN, INT32_MAX));
}

// A wide outline further off the picture than its own width can't show, so
// edges beyond that are moved in to where they still can't: Qt's stroker
// overflows on coordinates near the ends of the int range.
Rect BoundForStroke(const Rect& device, const Rect& clip, int32_t penWidth) {
    const int32_t margin = std::clamp(penWidth, 1, 1 << 20) + 2;
    const Rect bound{clip.left - margin, clip.top - margin, clip.right + margin,
                     clip.bottom + margin};
    return {std::clamp(device.left, bound.left, bound.right),
            std::clamp(device.top, bound.top, bound.bottom),
            std::clamp(device.right, bound.left, bound.right),
            std::clamp(device.bottom, bound.top, bound.bottom)};
}

// The rows of a solidly filled rectangle and its one-pixel outline, clipped.
void FillOutlinedSolid(Surface& s, const Rect& d, QRgb inside, QRgb outline) {
    const Rect r = d.Intersect(s.clip);
    if (r.IsEmpty()) return;
    const bool leftEdge = r.left == d.left;
    const bool rightEdge = r.right == d.right;
    const int32_t insideLeft = leftEdge ? r.left + 1 : r.left;
    const int32_t insideRight = rightEdge ? r.right - 1 : r.right;
    for (int32_t y = r.top; y < r.bottom; ++y) {
        QRgb* const row = s.Row(y);
        if (y == d.top || y == d.bottom - 1) {
            std::fill(row + r.left, row + r.right, outline);
            continue;
        }
        if (insideLeft < insideRight) std::fill(row + insideLeft, row + insideRight, inside);
        if (leftEdge) row[r.left] = outline;
        if (rightEdge) row[r.right - 1] = outline;
    }
}

bool IsThin(const Pen& pen) {
    return pen.width <= 1;
}

// A rectangle outlined with a thin solid pen, in device pixels: the outline
// is the rectangle's edge rows and columns, so it is filled as four strips
// around the brush's inside rather than walked as four lines (a chart's
// candle bodies are a good part of its paint). Inside a solid brush every
// row is written once, edges and inside together: a candle body is a few
// pixels wide, and three passes down its rows cost more than its pixels.
void FillOutlined(Surface& s, const Rect& d, const Brush& brush, int32_t bkMode, COLORREF bkColor,
                  QRgb outline) {
    if (brush.kind == BrushKind::kSolid && brush.color != kColorNone) {
        FillOutlinedSolid(s, d, Apply(Combine::kCopy, 0, ToQRgb(brush.color)),
                          Apply(Combine::kCopy, 0, outline));
        return;
    }
    FillDevice(s, {d.left + 1, d.top + 1, d.right - 1, d.bottom - 1}, brush, bkMode, bkColor,
               Combine::kCopy);
    for (const Rect& edge :
         {Rect{d.left, d.top, d.right, d.top + 1}, Rect{d.left, d.bottom - 1, d.right, d.bottom},
          Rect{d.left, d.top + 1, d.left + 1, d.bottom - 1},
          Rect{d.right - 1, d.top + 1, d.right, d.bottom - 1}}) {
        const Rect part = edge.Intersect(s.clip);
        if (!part.IsEmpty()) FillSolid(s, part, outline, Combine::kCopy);
    }
}

}  // namespace

void ImageContext::LineTo(int32_t x, int32_t y) {
    const Point from = ToDevice(GetCurrentPosition().x, GetCurrentPosition().y);
    const Point to = ToDevice(x, y);
    SetPosition({x, y});
    const Pen& pen = GetPen();
    if (pen.IsNull() || pen.color == kColorNone) return;
    auto surface = MakeSurface(m_impl->image, CurrentState().clip);
    if (!IsThin(pen)) {
        ScopedPainter painter(m_impl->image, surface.clip);
        painter->setPen(ToQPen(pen, m_impl->image));
        painter->drawLine(from.x, from.y, to.x, to.y);
        return;
    }
    const QRgb color = ToQRgb(pen.color);
    if (DashPattern(pen.style).empty()) {
        DrawSolidLine(surface.bits, surface.stride, surface.clip, from, to,
                      Apply(Combine::kCopy, 0, color));
        return;
    }
    const bool fillGaps = GetBkMode() == kOpaque && GetBkColor() != kColorNone;
    const QRgb gap = ToQRgb(GetBkColor());
    const DashMask dashes(pen.style);
    WalkLine(from, to, surface.clip, [&](int32_t px, int32_t py, int64_t step) {
        if (dashes.IsOn(step)) {
            surface.Put(px, py, color);
        } else if (fillGaps) {
            surface.Put(px, py, gap);
        }
    });
}

void ImageContext::Polyline(std::span<const Point> points) {
    const Pen& pen = GetPen();
    if (points.size() < 2 || pen.IsNull() || pen.color == kColorNone || !IsThin(pen) ||
        !DashPattern(pen.style).empty()) {
        DeviceContext::Polyline(points);
        return;
    }
    auto surface = MakeSurface(m_impl->image, CurrentState().clip);
    const QRgb pixel = Apply(Combine::kCopy, 0, ToQRgb(pen.color));
    Point from = ToDevice(points.front().x, points.front().y);
    for (const Point& p : points.subspan(1)) {
        const Point to = ToDevice(p.x, p.y);
        DrawSolidLine(surface.bits, surface.stride, surface.clip, from, to, pixel);
        from = to;
    }
    SetPosition(points.back());
}

void ImageContext::Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    const Rect r = Normalized(left, top, right, bottom);
    if (r.IsEmpty()) return;
    const Pen& pen = GetPen();
    const bool outlined = !pen.IsNull() && pen.color != kColorNone;
    if (outlined && IsThin(pen) && DashPattern(pen.style).empty()) {
        if (const std::optional<Point> shift = PlainShift(r)) {
            auto surface = MakeSurface(m_impl->image, CurrentState().clip);
            FillOutlined(
                surface,
                {r.left + shift->x, r.top + shift->y, r.right + shift->x, r.bottom + shift->y},
                GetBrush(), GetBkMode(), GetBkColor(), ToQRgb(pen.color));
            return;
        }
    }
    {
        auto surface = MakeSurface(m_impl->image, CurrentState().clip);
        FillDevice(surface, ToDevice(r), GetBrush(), GetBkMode(), GetBkColor(), Combine::kCopy);
    }
    if (!outlined) return;
    if (!IsThin(pen)) {
        auto surface = MakeSurface(m_impl->image, CurrentState().clip);
        const Rect d = BoundForStroke(ToDevice(r), surface.clip, pen.width);
        ScopedPainter painter(m_impl->image, surface.clip);
        painter->setPen(ToQPen(pen, m_impl->image));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(QRect(d.left, d.top, d.Width() - 1, d.Height() - 1));
        return;
    }
    const Point saved = GetCurrentPosition();
    MoveTo(r.left, r.top);
    LineTo(r.right - 1, r.top);
    LineTo(r.right - 1, r.bottom - 1);
    LineTo(r.left, r.bottom - 1);
    LineTo(r.left, r.top);
    SetPosition(saved);
    if (r.Width() == 1 || r.Height() == 1) SetPixel(r.right - 1, r.bottom - 1, pen.color);
}

namespace {

// Whether the centre of pixel (x, y) of a width x height box lies inside the
// ellipse the box bounds: symmetric, with no dependence on a rasteriser.
bool InEllipse(int64_t x, int64_t y, double width, double height) {
    const double u = (2.0 * double(x) + 1.0 - width) / width;
    const double v = (2.0 * double(y) + 1.0 - height) / height;
    return u * u + v * v <= 1.0;
}

}  // namespace

void ImageContext::Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    const Rect r = Normalized(left, top, right, bottom);
    if (r.IsEmpty()) return;
    const Rect device = ToDevice(r);
    const double width = double(device.right) - device.left;
    const double height = double(device.bottom) - device.top;
    auto surface = MakeSurface(m_impl->image, CurrentState().clip);
    const Pen& pen = GetPen();
    const bool thinOutline = !pen.IsNull() && pen.color != kColorNone && IsThin(pen);
    // Only the visible part is visited: a huge ellipse costs no more than the
    // picture. A thin pen takes the pixels of the shape that touch its outside.
    const Rect visible = device.Intersect(surface.clip);
    for (int32_t dy = visible.top; dy < visible.bottom; ++dy) {
        for (int32_t dx = visible.left; dx < visible.right; ++dx) {
            const int64_t x = int64_t{dx} - device.left;
            const int64_t y = int64_t{dy} - device.top;
            if (!InEllipse(x, y, width, height)) continue;
            const bool edge =
                !InEllipse(x - 1, y, width, height) || !InEllipse(x + 1, y, width, height) ||
                !InEllipse(x, y - 1, width, height) || !InEllipse(x, y + 1, width, height);
            if (thinOutline && edge) {
                surface.Put(dx, dy, ToQRgb(pen.color));
            } else if (const auto c = BrushPixel(GetBrush(), GetBkMode(), GetBkColor(), dx, dy)) {
                surface.Put(dx, dy, *c);
            }
        }
    }
    if (pen.IsNull() || pen.color == kColorNone || thinOutline) return;
    ScopedPainter painter(m_impl->image, surface.clip);
    painter->setPen(ToQPen(pen, m_impl->image));
    painter->setBrush(Qt::NoBrush);
    painter->drawEllipse(QRectF(device.left, device.top, width - 1, height - 1));
}

void ImageContext::FillRect(const Rect& rect, const Brush& brush) {
    auto surface = MakeSurface(m_impl->image, CurrentState().clip);
    FillDevice(surface, ToDevice(rect), brush, GetBkMode(), GetBkColor(), Combine::kCopy);
}

void ImageContext::FillSolidRect(const Rect& rect, COLORREF color) {
    FillRect(rect, Brush::Solid(color));
}

std::optional<Rect> ImageContext::PlainStripesArea(int32_t top, int32_t bottom,
                                                   std::span<const int32_t> edges,
                                                   size_t count) const {
    // A row at a time only where the stripes land side by side as given:
    // a plain shift from logical to device pixels and edges left to right.
    const Point shift = ToDevice(0, 0);
    const auto shifted = [&](int32_t x, int32_t y) {
        const Point d = ToDevice(x, y);
        return int64_t{d.x} == int64_t{x} + shift.x && int64_t{d.y} == int64_t{y} + shift.y;
    };
    bool plain = top < bottom && shifted(edges[0], top) && shifted(edges[0], bottom);
    for (size_t i = 0; plain && i < count; ++i)
        plain = edges[i] <= edges[i + 1] && shifted(edges[i + 1], top);
    if (!plain) return std::nullopt;
    return Rect{edges[0] + shift.x, top + shift.y, edges[count] + shift.x, bottom + shift.y}
        .Intersect(DeviceClipBox());
}

namespace {

// The stripes' pixels in the area's first row, the line pixel at the given
// columns over them, and the row copied to the area's other rows.
void FillStripeRows(Surface& surface, const Rect& area, int32_t shift,
                    std::span<const int32_t> edges, std::span<const COLORREF> colors,
                    std::span<const int32_t> columns, QRgb linePixel) {
    for (size_t i = 0; i < colors.size(); ++i) {
        const Rect stripe{edges[i] + shift, area.top, edges[i + 1] + shift, area.top + 1};
        const Rect row = stripe.Intersect(area);
        if (!row.IsEmpty()) FillSolid(surface, row, ToQRgb(colors[i]), Combine::kCopy);
    }
    QRgb* const first = surface.Row(area.top);
    for (const int32_t column : columns) first[column] = linePixel;
    const auto width = static_cast<size_t>(area.Width());
    for (int32_t y = area.top + 1; y < area.bottom; ++y)
        std::copy_n(first + area.left, width, surface.Row(y) + area.left);
}

}  // namespace

void ImageContext::FillStripes(int32_t top, int32_t bottom, std::span<const int32_t> edges,
                               std::span<const COLORREF> colors) {
    const size_t count = std::min(colors.size(), edges.empty() ? 0 : edges.size() - 1);
    if (count == 0) return;
    const std::optional<Rect> area = PlainStripesArea(top, bottom, edges, count);
    if (!area) {
        DeviceContext::FillStripes(top, bottom, edges, colors);
        return;
    }
    if (area->IsEmpty()) return;
    auto surface = MakeSurface(m_impl->image, CurrentState().clip);
    FillStripeRows(surface, *area, ToDevice(0, 0).x, edges, colors.first(count), {}, 0);
}

bool ImageContext::DrawsLinesByRows(int32_t top, int32_t bottom, const Pen& pen) const {
    return top <= bottom && GetMapMode() != kMmAnisotropic && IsThin(pen) && !pen.IsNull() &&
           pen.color != kColorNone && DashPattern(pen.style).empty();
}

void ImageContext::VerticalLines(std::span<const int32_t> xs, int32_t top, int32_t bottom,
                                 const Pen& pen) {
    if (xs.empty() || !DrawsLinesByRows(top, bottom, pen)) {
        DeviceContext::VerticalLines(xs, top, bottom, pen);
        return;
    }
    SelectPen(pen);
    SetPosition({xs.back(), bottom});
    auto surface = MakeSurface(m_impl->image, CurrentState().clip);
    const int32_t first = std::max(ToDevice(0, top).y, surface.clip.top);
    const int32_t last = std::min(ToDevice(0, bottom).y, surface.clip.bottom);
    std::vector<int32_t> columns;
    for (const int32_t x : xs) {
        const int32_t column = ToDevice(x, top).x;
        if (column >= surface.clip.left && column < surface.clip.right) columns.push_back(column);
    }
    const QRgb pixel = Apply(Combine::kCopy, 0, ToQRgb(pen.color));
    for (int32_t y = first; y < last; ++y) {
        QRgb* const row = surface.Row(y);
        for (const int32_t column : columns) row[column] = pixel;
    }
}

// The lines' rows are the stripes' rows, so the lines go into the first row
// before it is copied down, wherever every line that lands in the clip lands
// on the stripes.
void ImageContext::FillStripesUnderLines(int32_t top, int32_t bottom,
                                         std::span<const int32_t> edges,
                                         std::span<const COLORREF> colors,
                                         std::span<const int32_t> xs, const Pen& pen) {
    const size_t count = std::min(colors.size(), edges.empty() ? 0 : edges.size() - 1);
    const std::optional<Rect> area = count == 0 || xs.empty() || !DrawsLinesByRows(top, bottom, pen)
                                         ? std::nullopt
                                         : PlainStripesArea(top, bottom, edges, count);
    std::vector<int32_t> columns;
    bool fused = area && !area->IsEmpty();
    const Rect clip = DeviceClipBox();
    for (size_t i = 0; fused && i < xs.size(); ++i) {
        const int32_t column = ToDevice(xs[i], top).x;
        if (column < clip.left || column >= clip.right) continue;
        fused = column >= area->left && column < area->right;
        columns.push_back(column);
    }
    if (!fused) {
        DeviceContext::FillStripesUnderLines(top, bottom, edges, colors, xs, pen);
        return;
    }
    SelectPen(pen);
    SetPosition({xs.back(), bottom});
    auto surface = MakeSurface(m_impl->image, CurrentState().clip);
    FillStripeRows(surface, *area, ToDevice(0, 0).x, edges, colors.first(count), columns,
                   Apply(Combine::kCopy, 0, ToQRgb(pen.color)));
}

void ImageContext::PatBlt(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t rop) {
    auto surface = MakeSurface(m_impl->image, CurrentState().clip);
    const Rect device = ToDevice(Normalized(x, y, SaturatedAdd(x, width), SaturatedAdd(y, height)));
    switch (rop) {
        case kPatCopy:
            FillDevice(surface, device, GetBrush(), GetBkMode(), GetBkColor(), Combine::kCopy);
            break;
        case kPatInvert:
            FillDevice(surface, device, GetBrush(), GetBkMode(), GetBkColor(), Combine::kXor);
            break;
        case kDstInvert:
            FillDevice(surface, device, Brush::Solid(0xFFFFFF), kOpaque, 0, Combine::kXor);
            break;
        case kBlackness:
            FillDevice(surface, device, Brush::Solid(0), kOpaque, 0, Combine::kCopy);
            break;
        case kWhiteness:
            FillDevice(surface, device, Brush::Solid(0xFFFFFF), kOpaque, 0, Combine::kCopy);
            break;
        default:
            break;
    }
}

void ImageContext::BitBlt(int32_t x, int32_t y, int32_t width, int32_t height,
                          const DeviceContext& source, int32_t sx, int32_t sy, uint32_t rop) {
    Combine how = Combine::kCopy;
    switch (rop) {
        case kSrcCopy:
            how = Combine::kCopy;
            break;
        case kSrcInvert:
            how = Combine::kXor;
            break;
        case kSrcPaint:
            how = Combine::kOr;
            break;
        case kSrcAnd:
            how = Combine::kAnd;
            break;
        default:
            PatBlt(x, y, width, height, rop);
            return;
    }
    auto surface = MakeSurface(m_impl->image, CurrentState().clip);
    const Point d = ToDevice(x, y);
    // Only the part that lands on the picture is read: a damaged size costs
    // no more than the picture, and no offset leaves the int range.
    const Rect target = Rect{d.x, d.y, SaturatedAdd(d.x, std::max(width, 0)),
                             SaturatedAdd(d.y, std::max(height, 0))}
                            .Intersect(surface.clip);
    // Every window's paint ends with a copy of its back buffer: from another
    // picture at one pixel a unit, rows are copied whole.
    const auto* picture = dynamic_cast<const ImageContext*>(&source);
    if (how == Combine::kCopy && picture != nullptr && picture != this &&
        picture->GetMapMode() != kMmAnisotropic) {
        const State& mapping = picture->CurrentState();
        CopyRows(surface, target, picture->m_impl->image,
                 {int64_t{sx} - d.x + mapping.viewportOrg.x - mapping.origin.x,
                  int64_t{sy} - d.y + mapping.viewportOrg.y - mapping.origin.y},
                 {int64_t{INT32_MAX} - sx + d.x, int64_t{INT32_MAX} - sy + d.y});
        return;
    }
    for (int32_t dy = target.top; dy < target.bottom; ++dy) {
        const int64_t srcY = int64_t{sy} + (int64_t{dy} - d.y);
        for (int32_t dx = target.left; dx < target.right; ++dx) {
            const int64_t srcX = int64_t{sx} + (int64_t{dx} - d.x);
            if (srcX > INT32_MAX || srcY > INT32_MAX) continue;
            const COLORREF c =
                source.GetPixel(static_cast<int32_t>(srcX), static_cast<int32_t>(srcY));
            if (c != kColorNone) surface.Put(dx, dy, ToQRgb(c), how);
        }
    }
}

void ImageContext::SetPixel(int32_t x, int32_t y, COLORREF color) {
    if (color == kColorNone) return;
    auto surface = MakeSurface(m_impl->image, CurrentState().clip);
    const Point d = ToDevice(x, y);
    surface.Put(d.x, d.y, ToQRgb(color));
}

COLORREF ImageContext::GetPixel(int32_t x, int32_t y) const {
    const Point d = ToDevice(x, y);
    if (!m_impl->image.valid(d.x, d.y)) return kColorNone;
    return FromQRgb(m_impl->image.pixel(d.x, d.y));
}

namespace {

// The text's origin by the alignment flags: left edge and baseline.
Point AlignedOrigin(uint32_t align, int32_t x, int32_t y, int32_t width, int32_t ascent,
                    int32_t descent) {
    Point p{x, SaturatedAdd(y, ascent)};
    const uint32_t h = align & kTaHorizontalMask;
    if (h == kTaCenter) {
        p.x = SaturatedAdd(x, -(width / 2));
    } else if (h == kTaRight) {
        p.x = SaturatedAdd(x, -width);
    }
    const uint32_t v = align & kTaVerticalMask;
    if (v == kTaBaseline) {
        p.y = y;
    } else if (v == kTaBottom) {
        p.y = SaturatedAdd(y, -descent);
    }
    return p;
}

// Where the text's stamp lands in device pixels, or nothing when the text
// is not stamped (seen once, or ink past what a stamp holds).
std::optional<Rect> StampPlace(Point origin, const QFont& font, TextStamps& stamps,
                               TextStamps::Entry& entry) {
    const Rect* const box = stamps.InkOf(font, entry);
    if (box == nullptr) return std::nullopt;
    const Rect ink = *box;
    if (ink.IsEmpty()) return Rect{};
    const Rect placed{SaturatedAdd(origin.x, ink.left), SaturatedAdd(origin.y, ink.top),
                      SaturatedAdd(origin.x, ink.right), SaturatedAdd(origin.y, ink.bottom)};
    // Only a box placed whole is the stamp's box moved by whole pixels.
    if (placed.Width() != ink.Width() || placed.Height() != ink.Height()) return std::nullopt;
    return placed;
}

// The stamp's pixels that land on the target, copied a row at a time; the
// stamp's row addresses are stepped by hand, not asked of it for each row.
class StampRows {
public:
    StampRows(const TextStamps::Stamp& stamp, const Rect& placed, const Rect& target)
        : m_stride(stamp.stride),
          m_first(stamp.first + (target.top - placed.top) * m_stride + (target.left - placed.left)),
          m_target(target) {}
    // The stamp's rows on their way while the fill around them is written.
    void Prefetch() const {
        constexpr int32_t kLinePixels = 64 / sizeof(QRgb);
        for (int32_t y = 0; y < m_target.Height(); ++y) {
            const QRgb* const row = m_first + y * m_stride;
            for (int32_t x = 0; x < m_target.Width(); x += kLinePixels) __builtin_prefetch(row + x);
            __builtin_prefetch(row + m_target.Width() - 1);
        }
    }
    void Copy(Surface& s, int32_t y) const {
        std::copy_n(m_first + (y - m_target.top) * m_stride,
                    static_cast<size_t>(m_target.Width()), s.Row(y) + m_target.left);
    }

private:
    qsizetype m_stride;
    const QRgb* m_first;
    Rect m_target;
};

// Copies the text's pixels from its stamp over the background they were made
// on; false where the text would land on more than one colour (the caller
// draws it then).
bool DrawStamped(Surface& s, Point origin, const QFont& font, TextStamps& stamps,
                 TextStamps::Entry& entry, QRgb color) {
    const std::optional<Rect> placed = StampPlace(origin, font, stamps, entry);
    if (!placed) return false;
    const Rect target = placed->Intersect(s.clip);
    if (target.IsEmpty()) return true;
    const QRgb background = s.Row(target.top)[target.left];
    const auto width = static_cast<size_t>(target.Width());
    for (int32_t y = target.top; y < target.bottom; ++y) {
        const QRgb* row = s.Row(y) + target.left;
        if (std::find_if(row, row + width, [&](QRgb p) { return p != background; }) != row + width)
            return false;
    }
    const StampRows rows(stamps.Pixels(font, entry, color, background), *placed, target);
    for (int32_t y = target.top; y < target.bottom; ++y) rows.Copy(s, y);
    return true;
}

// A cell filled in one colour with its text clipped to it, as a sheet draws
// every cell: the stamp is made over that colour, so the fill goes around
// the stamp's box instead of under it, a row at a time. False, with the
// cell filled, when the text is not stamped.
bool FillCellStamped(Surface& s, QRgb back, Point origin, const QFont& font, TextStamps& stamps,
                     TextStamps::Entry& entry, QRgb color) {
    const Rect cell = s.clip;
    const std::optional<Rect> placed = StampPlace(origin, font, stamps, entry);
    const Rect target = placed ? placed->Intersect(cell) : Rect{};
    if (target.IsEmpty()) {
        FillSolid(s, cell, back, Combine::kCopy);
        return placed.has_value();
    }
    const StampRows rows(stamps.Pixels(font, entry, color, back), *placed, target);
    rows.Prefetch();
    for (int32_t y = cell.top; y < cell.bottom; ++y) {
        QRgb* const row = s.Row(y);
        if (y < target.top || y >= target.bottom) {
            FillPixels(row + cell.left, row + cell.right, back);
            continue;
        }
        FillPixels(row + cell.left, row + target.left, back);
        rows.Copy(s, y);
        FillPixels(row + target.right, row + cell.right, back);
    }
    return true;
}

}  // namespace

void ImageContext::TextOut(int32_t x, int32_t y, std::string_view text) {
    ExtTextOut(x, y, 0, std::nullopt, text);
}

void ImageContext::ExtTextOut(int32_t x, int32_t y, uint32_t options,
                              const std::optional<Rect>& rect, std::string_view text) {
    const bool filled = (options & kEtoOpaque) && rect;
    // Clipped to a rectangle filled in one colour, the text's cell needs no
    // fill of its own, and the rectangle is filled with the text below.
    const bool cellFilled =
        filled && (options & kEtoClipped) && GetBkColor() != kColorNone && !text.empty();
    if (filled && !cellFilled) FillRect(*rect, Brush::Solid(GetBkColor()));
    if (text.empty()) return;
    const LogFont deviceFont = DeviceFont();
    const QFont& font = m_impl->FontOf(deviceFont);
    auto surface = MakeSurface(m_impl->image, CurrentState().clip);
    if ((options & kEtoClipped) && rect) surface.clip = surface.clip.Intersect(ToDevice(*rect));
    // A cell's rows are asked for before its text is looked up, so the trips
    // to memory for both go together.
    if (cellFilled) PrefetchForWrite(surface, surface.clip);
    TextStamps& stamps = TextStamps::OfThisThread();
    TextStamps::Entry& entry = stamps.Find(deviceFont, font, text);
    const int32_t width = entry.width;
    const int32_t ascent = m_impl->ascent;
    const int32_t descent = m_impl->descent;
    // Placed in device pixels, where the font's metrics are.
    const Point anchor = ToDevice(x, y);
    if (surface.clip.IsEmpty()) return;
    const QRgb back = Apply(Combine::kCopy, 0, ToQRgb(GetBkColor()));
    // A turned font (escapement in tenths of a degree, counter-clockwise)
    // aligns along its own baseline around the anchor; its background cell
    // is not filled.
    const auto qtext = [&] {
        return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    };
    if (const int32_t escapement = deviceFont.escapement; escapement != 0) {
        if (cellFilled) FillSolid(surface, surface.clip, back, Combine::kCopy);
        const Point origin = AlignedOrigin(GetTextAlign(), 0, 0, width, ascent, descent);
        ScopedPainter painter(m_impl->image, surface.clip);
        painter->translate(anchor.x, anchor.y);
        painter->rotate(-escapement / 10.0);
        painter->setFont(font);
        painter->setPen(ToQColor(GetTextColor()));
        painter->drawText(QPoint(origin.x, origin.y), qtext());
        return;
    }
    const Point origin = AlignedOrigin(GetTextAlign(), anchor.x, anchor.y, width, ascent, descent);
    const QRgb color = ToQRgb(GetTextColor());
    if (cellFilled) {
        if (FillCellStamped(surface, back, origin, font, stamps, entry, color)) return;
    } else {
        if (GetBkMode() == kOpaque && GetBkColor() != kColorNone) {
            const Rect cell{origin.x, SaturatedAdd(origin.y, -ascent),
                            SaturatedAdd(origin.x, width), SaturatedAdd(origin.y, descent)};
            FillDevice(surface, cell, Brush::Solid(GetBkColor()), kOpaque, 0, Combine::kCopy);
        }
        if (DrawStamped(surface, origin, font, stamps, entry, color)) return;
    }
    ScopedPainter painter(m_impl->image, surface.clip);
    painter->setFont(font);
    painter->setPen(ToQColor(GetTextColor()));
    painter->drawText(QPoint(origin.x, origin.y), qtext());
}

TextMetrics ImageContext::GetTextMetrics() const {
    const QFont& font = m_impl->FontOf(GetFont());
    const QFontMetrics fm(font);
    TextMetrics tm;
    tm.ascent = fm.ascent();
    tm.descent = fm.descent();
    tm.height = tm.ascent + tm.descent;
    tm.internalLeading = std::max(0, tm.height - font.pixelSize());
    tm.externalLeading = std::max(0, fm.leading());
    tm.aveCharWidth = fm.averageCharWidth();
    tm.maxCharWidth = fm.maxWidth();
    return tm;
}

Size ImageContext::GetTextExtent(std::string_view text) const {
    const QFontMetrics fm(m_impl->FontOf(GetFont()));
    const QString qtext = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    return {fm.horizontalAdvance(qtext), fm.ascent() + fm.descent()};
}

}  // namespace platform::ui
