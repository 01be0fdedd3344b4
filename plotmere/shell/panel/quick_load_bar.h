#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/gdi/log_font.h"
#include "platform/ui/resources/image_list.h"
#include "platform/ui/window/up_down_window.h"
#include "plotmere/charts/view/buffered_wnd.h"
#include "plotmere/dialogs/controls/tool_tip_wnd.h"

class CTaggedFile;

// One button of a quick-load bar.
struct QuickLoadButton {
    int32_t id = 0;
    // 0: no tooltip; kTipFromText: the tip text; else a string resource.
    int32_t tipStringId = 0;
    int32_t value = 0;
    platform::ui::Rect rect;  // placed by the bar's layout
    platform::ui::COLORREF color = 0;
    std::string label;
    std::string tipText;
};

// The control panel's strip of overlapping coloured tabs (the template kinds,
// the intervals, the modes, the user's quick loads). A click selects a button
// and sends the owner (click message, id, colour); a right click sends (right
// click message, index under the mouse or -1, the screen point x | y << 16).
// Buttons can be dragged into another order when the owner allows it. When
// they don't fit, a spin control (child kSpinId) at the far end scrolls
// them. A button resting under the mouse for a second shows its tooltip.
// Every change of the buttons sets the modified flag; Save and Load clear it.
class CQuickLoadBar final : public CBufferedWnd {
public:
    static constexpr uint32_t kSpinId = 100;
    static constexpr int32_t kTipFromText = -1;
    static constexpr platform::ui::COLORREF kMaskColor = 0xFF00FF;
    static constexpr uint32_t kHoverTimeMs = 1000;

    enum Orientation : int32_t {
        kBandBottom = 0,  // horizontal, the colour band along the bottom
        kBandTop = 1,     // horizontal, the band along the top
        kVertical = 2,    // the band along the right, labels turned
    };

    CQuickLoadBar();
    ~CQuickLoadBar() override;

    // Takes both bitmaps from the resources (the button's size is the first
    // one's) with the geometry inside a button; false when either bitmap is
    // missing.
    bool Init(int32_t normalBitmap, int32_t highlightBitmap, int32_t margin, int32_t colorX,
              int32_t colorY, int32_t colorWidth, int32_t colorHeight, int32_t textX, int32_t textY,
              int32_t overlap);
    // Set before Create; kVertical turns the font.
    void SetOrientation(int32_t orientation);
    int32_t GetOrientation() const { return m_orientation; }
    void SetOwner(platform::ui::Window* owner, uint32_t clickMessage, uint32_t rightClickMessage);
    void SetReorderAllowed(bool allowed) { m_reorderAllowed = allowed; }
    void SetBackgroundColor(platform::ui::COLORREF color) { m_background = color; }

    void Add(int32_t id, int32_t tipStringId, platform::ui::COLORREF color, std::string label,
             int32_t value);
    // Before the position; past the end (or negative) appends.
    void Insert(int32_t position, int32_t id, int32_t tipStringId, platform::ui::COLORREF color,
                std::string label, int32_t value);
    // The index of the first button with the id, or -1.
    int32_t FindById(int32_t id) const;
    // Selects the first button with the id, scrolled into view; an id no
    // button has clears the selection (and the band).
    void SelectById(int32_t id);
    // The index outside the list changes nothing.
    void SetItem(int32_t index, platform::ui::COLORREF color, std::string label,
                 std::string tipText);
    void RemoveAt(int32_t index);
    void RemoveIdsBelow(int32_t id);
    // Removes every button whose id is id or more; true when any was.
    bool RemoveIdsFrom(int32_t id);
    // The smallest value, start or more, above every button's id.
    int32_t NextFreeId(int32_t start) const;
    void Swap(int32_t first, int32_t second);
    // The length along the strip the buttons want: overlap + (size - overlap)
    // x count + 2 x margin for a horizontal bar of two or more, else one
    // button and the margins.
    int32_t PreferredLength() const;

    // A group: 131 the count, then one group per button (198 id, 330 tip
    // string id, 163 colour, 328 label, 219 tip text when not empty, 331
    // value).
    void Save(CTaggedFile& file);
    // Appends the buttons of the group; a group the file lacks ends the list
    // there, keeping the buttons read.
    void Load(CTaggedFile& file);

    // Places the buttons from the first visible one and repaints.
    void Layout();
    // Brings the button into the part of the strip the spin leaves free.
    void ScrollIntoView(int32_t index);

    int32_t GetCount() const { return static_cast<int32_t>(m_buttons.size()); }
    // Null outside the list.
    const QuickLoadButton* GetButton(int32_t index) const;
    int32_t GetSelectedIndex() const { return m_selected; }
    int32_t GetFirstVisible() const { return m_firstVisible; }
    bool IsModified() const { return m_modified; }
    bool IsSpinShown() const;
    platform::ui::Size GetButtonSize() const { return {m_buttonWidth, m_buttonHeight}; }
    int32_t GetMargin() const { return m_margin; }
    int32_t GetOverlap() const { return m_overlap; }
    CToolTipWnd& GetToolTip() { return m_toolTip; }
    platform::ui::UpDownWindow& GetSpin() { return m_spin; }

    void Draw(platform::ui::DeviceContext& dc) override;

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnSize(uint32_t type, int32_t cx, int32_t cy) override;
    void OnMouse(uint32_t message, uint32_t flags, platform::ui::Point point) override;
    void OnMouseLeave() override;
    void OnTimer(uintptr_t id) override;
    void OnHScroll(uint32_t code, int32_t position) override;
    void OnVScroll(uint32_t code, int32_t position) override;

private:
    bool IsHorizontal() const { return m_orientation != kVertical; }
    int32_t Size() const { return IsHorizontal() ? m_buttonWidth : m_buttonHeight; }
    int32_t LengthOf(const platform::ui::Rect& r) const;
    int32_t Near(const platform::ui::Rect& r) const { return IsHorizontal() ? r.left : r.top; }
    int32_t Far(const platform::ui::Rect& r) const { return IsHorizontal() ? r.right : r.bottom; }
    void UpdateScrolling();
    void PlaceSpin();
    void Changed();
    int32_t HitTest(platform::ui::Point point) const;
    void DrawButton(platform::ui::DeviceContext& dc, const QuickLoadButton& button,
                    bool selected) const;
    void ShowToolTipFor(int32_t index);
    void HideToolTip();
    void OnLeftUp(platform::ui::Point point);
    void OnRightUp(platform::ui::Point point);
    void OnMove(platform::ui::Point point);

    std::vector<QuickLoadButton> m_buttons;
    int32_t m_orientation = kBandBottom;
    int32_t m_buttonWidth = 48;
    int32_t m_buttonHeight = 48;
    int32_t m_margin = 6;
    int32_t m_overlap = 0;
    platform::ui::Rect m_colorArea;  // offset and size inside a button
    platform::ui::Point m_textOffset;
    int32_t m_firstVisible = 0;
    int32_t m_selected = -1;
    platform::ui::ImageList m_images;
    platform::ui::LogFont m_font;
    platform::ui::COLORREF m_background;
    platform::ui::WindowHandle m_owner = platform::ui::kNoWindow;
    uint32_t m_clickMessage = 0;
    uint32_t m_rightClickMessage = 0;
    bool m_reorderAllowed = false;
    bool m_modified = false;

    // The mouse: the button pressed (-1 none), the id selected at the press,
    // whether the press became a drag.
    int32_t m_pressed = -1;
    int32_t m_pressedSelectedId = 0;
    bool m_dragged = false;
    bool m_trackingLeave = false;
    platform::ui::Point m_hoverPoint;
    int32_t m_tipButton = -1;  // the button whose tooltip shows

    CToolTipWnd m_toolTip;
    platform::ui::UpDownWindow m_spin;
};
