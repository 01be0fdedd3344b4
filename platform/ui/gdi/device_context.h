#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/ui/gdi/gdi_types.h"
#include "platform/ui/gdi/log_font.h"
#include "platform/ui/gdi/region.h"

namespace platform::ui {

// A drawing surface in the window system's vocabulary, so that chart and
// study code paints without knowing what renders it. Coordinates are logical:
// device = logical - window origin. Texts are single-byte ANSI (Latin-1).
//
// The selection state lives here; the surfaces implement the drawing.
class DeviceContext {
public:
    virtual ~DeviceContext() = default;

    // Selection returns the object it replaces, for the caller to restore.
    virtual Pen SelectPen(const Pen& pen);
    virtual Brush SelectBrush(const Brush& brush);
    virtual LogFont SelectFont(const LogFont& font);
    const Pen& GetPen() const { return m_state.pen; }
    const Brush& GetBrush() const { return m_state.brush; }
    const LogFont& GetFont() const { return m_state.font; }

    virtual COLORREF SetTextColor(COLORREF color);
    virtual COLORREF SetBkColor(COLORREF color);
    virtual int32_t SetBkMode(int32_t mode);
    virtual uint32_t SetTextAlign(uint32_t flags);
    COLORREF GetTextColor() const { return m_state.textColor; }
    COLORREF GetBkColor() const { return m_state.bkColor; }
    int32_t GetBkMode() const { return m_state.bkMode; }
    uint32_t GetTextAlign() const { return m_state.textAlign; }

    virtual Point SetWindowOrg(int32_t x, int32_t y);
    Point GetWindowOrg() const { return m_state.origin; }

    // Mapping: kMmText is one logical unit a pixel; kMmAnisotropic scales the
    // window extent onto the viewport extent (printing a view onto a page).
    // Fonts scale with the vertical ratio; text metrics stay logical.
    virtual int32_t SetMapMode(int32_t mode);
    virtual Size SetWindowExt(int32_t cx, int32_t cy);
    virtual Size SetViewportExt(int32_t cx, int32_t cy);
    virtual Point SetViewportOrg(int32_t x, int32_t y);
    int32_t GetMapMode() const { return m_state.mapMode; }

    // The clip rectangle is kept in device coordinates, as it was when set.
    virtual void IntersectClipRect(const Rect& logical);
    virtual void SelectClipRect(const std::optional<Rect>& logical);
    const std::optional<Rect>& GetDeviceClip() const { return m_state.clip; }
    // The smallest rectangle drawing can reach now, in logical coordinates:
    // the clip rectangle within the surface. A paint gets its update
    // rectangle here. Without a clip or an extent, the whole int range.
    Rect GetClipBox() const;
    // A paint's update region beside the clip rectangle: drawing is clipped
    // to the clip box alone, but only the region's pixels are shown, so a
    // paint may leave out whatever misses it (RectVisible). Kept in device
    // coordinates as when set; SelectClipRect drops it.
    void SetPaintRegion(const Region& logical);
    // What a paint has to draw, in logical coordinates: the paint region
    // within the clip box, or the whole clip box without a region.
    Region GetPaintRegion() const;
    // Whether some pixel of rect is within the clip box and the paint region.
    bool RectVisible(const Rect& logical) const;

    // SaveDC returns the new level; RestoreDC(-1) restores the last one.
    virtual int32_t SaveDC();
    virtual bool RestoreDC(int32_t level);

    virtual Point MoveTo(int32_t x, int32_t y);
    Point GetCurrentPosition() const { return m_state.position; }

    // The end point is not drawn; the current position moves to it.
    virtual void LineTo(int32_t x, int32_t y) = 0;
    // MoveTo the first point and LineTo each next in turn: what the base does
    // (so a recording lists them). A picture in memory draws the segments of
    // a plain one-pixel pen onto its rows in one go, not a call apiece: a
    // chart's study line is a segment a bar.
    virtual void Polyline(std::span<const Point> points);
    // Right and bottom are outside; outlined with the pen, filled with the brush.
    virtual void Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
    virtual void Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
    virtual void FillRect(const Rect& rect, const Brush& brush) = 0;
    virtual void FillSolidRect(const Rect& rect, COLORREF color) = 0;
    // Solid stripes side by side over the rows top .. bottom: stripe i spans
    // edges[i] .. edges[i + 1] in colors[i]; stripes beyond the edges given
    // are not drawn. The same pixels as a FillSolidRect per stripe, left to
    // right, which is what the base does (so a recording lists the stripes);
    // a picture in memory fills it a row at a time, since going down one
    // narrow stripe after another across a full-screen picture took longer
    // than copying the whole picture.
    virtual void FillStripes(int32_t top, int32_t bottom, std::span<const int32_t> edges,
                             std::span<const COLORREF> colors);
    // For each x in turn, the pen selected and a line from (x, top) to
    // (x, bottom): what the base does (so a recording lists them). A picture
    // in memory draws the lines of a plain one-pixel pen a row at a time,
    // since going down one column after another across a full-screen picture
    // took longer than filling it.
    virtual void VerticalLines(std::span<const int32_t> xs, int32_t top, int32_t bottom,
                               const Pen& pen);
    // FillStripes and then VerticalLines over the same rows, pen and current
    // position left as VerticalLines leaves them: what the base does. A
    // picture in memory lays the lines into the stripes' first row and copies
    // that row down, one pass over the rows where the two took two (a chart
    // pane's background under its time grid).
    virtual void FillStripesUnderLines(int32_t top, int32_t bottom, std::span<const int32_t> edges,
                                       std::span<const COLORREF> colors,
                                       std::span<const int32_t> xs, const Pen& pen);
    // With the current brush: kPatCopy, kPatInvert, kDstInvert, kBlackness, kWhiteness.
    virtual void PatBlt(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t rop) = 0;
    virtual void BitBlt(int32_t x, int32_t y, int32_t width, int32_t height,
                        const DeviceContext& source, int32_t sx, int32_t sy, uint32_t rop) = 0;
    virtual void SetPixel(int32_t x, int32_t y, COLORREF color) = 0;
    // kColorNone outside the surface or where the surface keeps no pixels.
    virtual COLORREF GetPixel(int32_t x, int32_t y) const = 0;

    // At (x, y) by the text alignment flags; in opaque mode on a cell of the
    // background colour.
    virtual void TextOut(int32_t x, int32_t y, std::string_view text) = 0;
    // kEtoOpaque fills rect with the background colour; kEtoClipped clips to it.
    virtual void ExtTextOut(int32_t x, int32_t y, uint32_t options, const std::optional<Rect>& rect,
                            std::string_view text) = 0;
    virtual TextMetrics GetTextMetrics() const = 0;
    virtual Size GetTextExtent(std::string_view text) const = 0;

protected:
    struct State {
        Pen pen;
        Brush brush;
        LogFont font;
        COLORREF textColor = 0;
        COLORREF bkColor = 0xFFFFFF;
        int32_t bkMode = kOpaque;
        uint32_t textAlign = kTaLeft | kTaTop;
        Point origin;
        int32_t mapMode = kMmText;
        Size windowExt{1, 1};
        Size viewportExt{1, 1};
        Point viewportOrg;
        Point position;
        std::optional<Rect> clip;
        // Shared: every SaveDC copies the state.
        std::shared_ptr<const Region> paintRegion;
    };

    Point ToDevice(int32_t x, int32_t y) const;
    Rect ToDevice(const Rect& r) const;
    Point ToLogical(Point device) const;
    Rect ToLogical(const Rect& device) const;
    // The surface's extent in device pixels; none for a surface without one
    // (a recording).
    virtual std::optional<Rect> DeviceBounds() const { return std::nullopt; }
    // The clip rectangle within the surface, in device pixels.
    Rect DeviceClipBox() const;
    // How far a plain mapping (one unit a pixel) moves the rectangles within
    // logicalBounds to device pixels (device = logical + shift), when it moves
    // them whole: nothing scaled, nothing clamped at the int range.
    std::optional<Point> PlainShift(const Rect& logicalBounds) const;
    // The selected font at its device height, for drawing text.
    LogFont DeviceFont() const;
    const State& CurrentState() const { return m_state; }
    void SetPosition(Point p) { m_state.position = p; }

private:
    State m_state;
    std::vector<State> m_saved;
};

}  // namespace platform::ui
