#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/gdi/bitmap.h"
#include "platform/ui/gdi/log_font.h"
#include "platform/ui/window/window.h"

namespace platform::ui {

// Status bar styles, with kWsChild | kWsVisible. The program's bars are
// placed by their parent (kCcsNoResize | kCcsNoParentAlign).
inline constexpr uint32_t kCcsBottom = 0x0003;
inline constexpr uint32_t kCcsNoResize = 0x0004;
inline constexpr uint32_t kCcsNoParentAlign = 0x0008;
inline constexpr uint32_t kSbarsSizeGrip = 0x0100;
inline constexpr uint32_t kSbarsTooltips = 0x0800;

// SetText's drawing flags: a part is drawn sunken unless it has none.
inline constexpr uint32_t kSbtNoBorders = 0x0100;

// A status bar: a row of parts, each given by its right edge, showing a text
// and an icon, with a tooltip per part and a size grip in the bottom-right
// corner. Part i runs from the right edge of part i - 1 (plus the gap
// between parts; the bar's left edge for part 0) to its own right edge; a
// right edge of -1 reaches the bar's right end (a part whose edges cross is
// empty). Part contents sit inside the
// part by the vertical border on the left and right and by a one-pixel edge
// at the top and bottom.
//
// With kSbarsTooltips, resting the mouse on a part shows its tooltip: the
// parent is asked first (kWmNotify, kTtnNeedText, id = the part), then the
// part's own tip text serves. With kSbarsSizeGrip, the corner of a bar whose
// top-level window is not maximised drags that window's size.
class StatusBar : public Window {
public:
    static constexpr int32_t kMaxParts = 256;
    // How long the mouse rests on a part before its tooltip shows.
    static constexpr uint32_t kToolTipDelayMs = 500;
    static constexpr uintptr_t kToolTipTimer = 1;

    // The borders SB_GETBORDERS reports: above and below the parts
    // (horizontal), inside each part on its left and right (vertical), and
    // between two parts.
    struct Borders {
        int32_t horizontal = 0;
        int32_t vertical = 2;
        int32_t between = 2;
    };

    // One part at first, reaching the bar's right end; the status font.
    StatusBar();
    ~StatusBar() override;

    // False when the count is 0 or above kMaxParts. Parts that remain keep
    // their texts, icons and tips.
    bool SetParts(const std::vector<int32_t>& rightEdges);
    int32_t GetPartCount() const { return static_cast<int32_t>(m_parts.size()); }
    // False for a part outside the bar.
    bool SetText(int32_t part, std::string text, uint32_t flags = 0);
    std::string GetText(int32_t part) const;
    uint32_t GetTextFlags(int32_t part) const;
    // A copy of the icon goes into the part; null takes the icon away.
    bool SetIcon(int32_t part, const Bitmap* icon);
    // Null when the part has no icon (or doesn't exist).
    const Bitmap* GetIcon(int32_t part) const;
    bool SetTipText(int32_t part, std::string text);
    std::string GetTipText(int32_t part) const;

    // The part's rectangle in client coordinates; nothing outside the bar.
    std::optional<Rect> GetRect(int32_t part) const;
    Borders GetBorders() const { return {}; }
    // -1 when no part holds the point.
    int32_t PartFromPoint(Point client) const;
    // The tooltip the part at the point shows: the parent's answer, else the
    // part's tip text; empty for no part.
    std::string ToolTipTextAt(Point client);

    void SetFont(const LogFont& font);
    const LogFont& GetFont() const { return m_font; }
    // The grip's square in client coordinates; empty when the bar shows none.
    Rect SizeGripRect() const;

protected:
    bool OnEraseBkgnd(DeviceContext& dc) override;
    void OnPaint(DeviceContext& dc) override;
    void OnMouse(uint32_t message, uint32_t flags, Point point) override;
    void OnMouseLeave() override;
    void OnTimer(uintptr_t id) override;
    bool OnSetCursor(uint32_t hitTest) override;
    void OnCaptureChanged(WindowHandle newHolder) override;

private:
    struct Part {
        int32_t rightEdge = -1;
        std::string text;
        uint32_t flags = 0;
        std::optional<Bitmap> icon;
        std::string tip;
    };

    bool Valid(int32_t part) const { return part >= 0 && part < GetPartCount(); }
    void InvalidatePart(int32_t part);
    void PaintPart(DeviceContext& dc, const Part& part, const Rect& rect) const;
    void PaintSizeGrip(DeviceContext& dc, const Rect& grip) const;
    Window& TopLevel();
    void TrackToolTip(Point client);
    void DragSize(Point client);

    std::vector<Part> m_parts;
    LogFont m_font;
    // The part the mouse rests on, -1 for none.
    int32_t m_hoverPart = -1;
    Point m_hoverPoint;
    // While the grip is dragged: the top-level window's size and the mouse's
    // screen point when the drag began.
    bool m_sizing = false;
    Rect m_sizingStart;
    Point m_sizingAnchor;
};

}  // namespace platform::ui
