#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/gdi/log_font.h"
#include "platform/ui/window/edit_window.h"

namespace platform::ui {

// Combo box styles (the low bits of the window style).
inline constexpr uint32_t kCbsDropDown = 0x0002;      // an edit and a list
inline constexpr uint32_t kCbsDropDownList = 0x0003;  // a list only
inline constexpr uint32_t kCbsTypeMask = 0x0003;
inline constexpr uint32_t kCbsAutoHScroll = 0x0040;

// The selection-change notice: the high half of kWmCommand's wParam.
inline constexpr uint32_t kCbnSelChange = 1;

// The window system's combo box: a field with a drop button and a list of
// items. A drop-down combo's field is an edit child (id kEditId) the user
// types in; a drop-down list shows the selected item. The list opens from
// the button, F4 or Alt+Down as a pop-up of the items under the field
// (through the menu runner, so tests choose); Up and Down, in the field or
// its edit, select the previous or next item. A selection the user makes is
// the combo's selection change (OnSelChange); the program's own SetCurSel
// raises nothing. The rectangle given to Create is the closed field's.
class ComboBoxWindow : public Window {
public:
    static constexpr uint32_t kEditId = 1001;

    ComboBoxWindow();
    ~ComboBoxWindow() override;

    // The index of the new item.
    int32_t AddString(const std::string& text);
    // Before the item at index; -1 or an index past the end appends. The
    // index of the new item.
    int32_t InsertString(int32_t index, const std::string& text);
    // False outside the list; the selection follows its item (none when it
    // was the one deleted).
    bool DeleteString(int32_t index);
    void ResetContent();
    int32_t GetCount() const { return static_cast<int32_t>(m_items.size()); }
    // Empty outside the list.
    std::string GetLBText(int32_t index) const;
    // The first item after `after` (-1: from the start) equal to the text,
    // letter case ignored; -1 when none is.
    int32_t FindStringExact(int32_t after, const std::string& text) const;
    int32_t GetCurSel() const { return m_selection; }
    // Selects the item (-1 or an index outside the list: none) and shows its
    // text in the field, all of it selected in the edit. No notice.
    void SetCurSel(int32_t index);
    // What the field shows: the edit's text, or the selected item's.
    std::string GetText() const;

    // A drop-down combo's edit child; null for a drop-down list.
    EditWindow* GetEdit() const { return m_edit; }
    // Puts `edit` (not owned; it must outlive the combo or be destroyed
    // first) in the place of the edit child, with its id, style, font and
    // text, as subclassing the child does; the edit may add styles of its
    // own afterwards. False for a drop-down list or a combo not created.
    bool ReplaceEdit(EditWindow& edit);
    // Opens the list at the field's bottom-left corner; the item chosen is
    // selected and its selection change raised.
    void ShowDropDown();

    // Up, Down, F4 and Alt+Down reach the combo also while its edit has the keys.
    bool PreTranslateMessage(uint32_t message, WPARAM wParam, LPARAM lParam) override;

protected:
    // The user changed the selection. The default tells the parent with
    // kWmCommand (wParam: the id with kCbnSelChange in the high half; lParam:
    // the combo's handle); a combo that handles its own notice overrides it.
    virtual void OnSelChange();

    LRESULT WindowProc(uint32_t message, WPARAM wParam, LPARAM lParam) override;
    void OnCreate() override;
    void OnSize(uint32_t type, int32_t cx, int32_t cy) override;
    bool OnEraseBkgnd(DeviceContext& dc) override;
    void OnPaint(DeviceContext& dc) override;
    void OnMouse(uint32_t message, uint32_t flags, Point point) override;
    void OnKeyDown(uint32_t virtualKey, uint32_t repeat) override;
    void OnSetFocus(WindowHandle losing) override;
    void OnKillFocus(WindowHandle taking) override;

private:
    bool IsDropDown() const { return (GetStyle() & kCbsTypeMask) == kCbsDropDown; }
    Rect ButtonRect() const;
    Rect EditRect() const;
    void CreateEdit(EditWindow& edit, const std::string& text);
    // Selects by the user's action and raises the selection change.
    void SelectByUser(int32_t index);
    // Handles the combo's keys; false for others.
    bool HandleKey(uint32_t message, uint32_t key);

    std::vector<std::string> m_items;
    int32_t m_selection = -1;
    std::optional<LogFont> m_font;
    std::unique_ptr<EditWindow> m_ownEdit;
    EditWindow* m_edit = nullptr;
    bool m_focused = false;
};

}  // namespace platform::ui
