#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/ui/resources/image_list.h"
#include "platform/ui/window/notify.h"
#include "platform/ui/window/window.h"

namespace platform::ui {

// Button states (TBSTATE_...).
inline constexpr uint8_t kTbStateChecked = 0x01;
inline constexpr uint8_t kTbStatePressed = 0x02;
inline constexpr uint8_t kTbStateEnabled = 0x04;
inline constexpr uint8_t kTbStateHidden = 0x08;

// Button styles (BTNS_...).
inline constexpr uint8_t kBtnsButton = 0x00;
inline constexpr uint8_t kBtnsSep = 0x01;
inline constexpr uint8_t kBtnsCheck = 0x02;
inline constexpr uint8_t kBtnsDropDown = 0x08;

// The extended style that gives drop-down buttons an arrow part of their own.
inline constexpr uint32_t kTbStyleExDrawDdArrows = 0x0001;

// The toolbar's messages. A state (enable, check, hide) is lParam's low word.
inline constexpr uint32_t kTbEnableButton = 0x0401;  // wParam command
inline constexpr uint32_t kTbCheckButton = 0x0402;   // wParam command
inline constexpr uint32_t kTbHideButton = 0x0404;    // wParam command
inline constexpr uint32_t kTbIsButtonEnabled = 0x0409;
inline constexpr uint32_t kTbIsButtonChecked = 0x040A;
inline constexpr uint32_t kTbGetState = 0x0412;   // wParam command; -1 for none
inline constexpr uint32_t kTbGetButton = 0x0417;  // wParam index, lParam TbButton*
inline constexpr uint32_t kTbButtonCount = 0x0418;
inline constexpr uint32_t kTbGetItemRect = 0x041D;  // wParam index, lParam Rect*
inline constexpr uint32_t kTbAutoSize = 0x0421;
inline constexpr uint32_t kTbSetParent = 0x0425;       // wParam the window handle
inline constexpr uint32_t kTbGetRect = 0x0433;         // wParam command, lParam Rect*
inline constexpr uint32_t kTbGetButtonSize = 0x043A;   // width low word, height high word
inline constexpr uint32_t kTbSetButtonImage = 0x0440;  // wParam command, lParam the image

// The arrow part of a drop-down button was pressed: a ToolBarNotice to the
// notify parent in kWmNotify.
inline constexpr int32_t kTbnDropDown = -710;

struct TbButton {
    int32_t image = 0;
    uint32_t command = 0;
    uint8_t state = kTbStateEnabled;
    uint8_t style = kBtnsButton;
    bool operator==(const TbButton&) const = default;
};

struct ToolBarNotice {
    NotifyHeader header;
    uint32_t command = 0;
};

// The window system's toolbar: a row of image buttons drawn from an image
// list, with separators. A click on an enabled button sends kWmCommand
// (wParam the command, lParam the toolbar's handle) to its notify parent (the
// parent window until kTbSetParent names another); a check button toggles
// its check first. The arrow part of a drop-down button, or the whole button
// without kTbStyleExDrawDdArrows, sends kTbnDropDown instead. A button the
// mouse rests on shows its tooltip, asked of the notify parent with
// kTtnNeedText (header.id the command). Hidden buttons take no room.
class ToolBarWindow : public Window {
public:
    static constexpr int32_t kSeparatorWidth = 8;
    static constexpr int32_t kDropArrowWidth = 14;

    ~ToolBarWindow() override;

    // The images the buttons show; without one the buttons are 24 x 22.
    void SetImageList(ImageList images);
    const ImageList& GetImageList() const { return m_images; }
    void SetExtendedStyle(uint32_t style);
    void AddButtons(std::span<const TbButton> buttons);

    int32_t GetButtonCount() const { return static_cast<int32_t>(m_buttons.size()); }
    // Null outside the list.
    const TbButton* GetButton(int32_t index) const;
    // The index of the first button with the command, or -1.
    int32_t CommandToIndex(uint32_t command) const;
    // The state changes return false for a command no button has. A change
    // repaints that button alone (hiding one, the buttons after it too); a
    // state or image set to what it is repaints nothing.
    bool EnableButton(uint32_t command, bool enable);
    bool CheckButton(uint32_t command, bool check);
    bool HideButton(uint32_t command, bool hide);
    bool SetButtonImage(uint32_t command, int32_t image);
    bool IsButtonEnabled(uint32_t command) const;
    bool IsButtonChecked(uint32_t command) const;

    // The button's rectangle in the toolbar; empty for a hidden one or
    // outside the list.
    Rect GetItemRect(int32_t index) const;
    // The size of an image button, separators and drop-down arrows aside.
    Size GetButtonSize() const;
    // As wide as the parent's client area, a button high, at its top.
    void AutoSize();
    void SetNotifyParent(WindowHandle parent) { m_notify = parent; }

protected:
    LRESULT WindowProc(uint32_t message, WPARAM wParam, LPARAM lParam) override;
    bool OnEraseBkgnd(DeviceContext& dc) override;
    void OnPaint(DeviceContext& dc) override;
    void OnMouse(uint32_t message, uint32_t flags, Point point) override;
    void OnMouseLeave() override;
    void OnTimer(uintptr_t id) override;

private:
    int32_t ButtonWidth(const TbButton& button) const;
    bool HasArrowPart(const TbButton& button) const;
    int32_t IndexFromPoint(Point point) const;
    bool SetState(uint32_t command, uint8_t flag, bool on);
    void InvalidateButton(int32_t index);
    Window* NotifyTarget() const;
    void DrawButton(DeviceContext& dc, int32_t index) const;
    void TrackToolTip(Point point);

    ImageList m_images;
    std::vector<TbButton> m_buttons;
    uint32_t m_extendedStyle = 0;
    WindowHandle m_notify = kNoWindow;
    int32_t m_pressed = -1;
    int32_t m_hover = -1;
    Point m_hoverPoint;
};

}  // namespace platform::ui
