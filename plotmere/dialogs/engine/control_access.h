#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/gdi/color_ref.h"
#include "platform/ui/gdi/gdi_types.h"
#include "plotmere/dialogs/controls/owner_draw.h"

namespace platform::ui {
class Menu;
class Window;
}  // namespace platform::ui

namespace dialogs {

class ScriptEditControl;

// What a control tells its dialog: a button pressed, or the user changed a
// value (typed, picked, ticked). Values set by the program raise nothing.
class ControlEvents {
public:
    virtual ~ControlEvents() = default;
    virtual void OnControlCommand(int32_t id) = 0;
    virtual void OnControlChanged(int32_t id) = 0;
    // A key pressed in a list (virtual key codes, kVkDelete and the like).
    virtual void OnControlKey(int32_t id, uint32_t key) = 0;
    // The dialog's window lost the activation (another window took it).
    virtual void OnDeactivated() {}
    // A script edit control's selection moved.
    virtual void OnControlSelChange(int32_t /*id*/) {}
    // The user ended editing a list view row's first cell: the text taken,
    // or null when the edit was cancelled (the cell keeps its text).
    virtual void OnLabelEdited(int32_t /*id*/, int32_t /*row*/, const std::string* /*text*/) {}
    // A popup of the dialog's menu is about to show: its items' states are
    // brought up to date here.
    virtual void OnMenuPopup(platform::ui::Menu& /*popup*/) {}
};

// The controls of one open dialog, by id. A dialog's exchange, checks and
// rules run only through this, so they behave the same on real widgets and on
// the in-memory fake. Calls naming an id the dialog does not have do nothing
// and read as empty.
// An implementation declares the operations by including
// control_access_overrides.inc in its class body.
class ControlAccess {
public:
    virtual ~ControlAccess() = default;

    virtual void SetEvents(ControlEvents* events) = 0;
    virtual bool Has(int32_t id) const = 0;

    virtual std::string GetCaption() const = 0;
    virtual void SetCaption(const std::string& caption) = 0;

    // Edits, statics, buttons and the text of drop-down combos.
    virtual std::string GetText(int32_t id) const = 0;
    virtual void SetText(int32_t id, const std::string& text) = 0;

    // Check boxes and radio buttons: 0 or 1.
    virtual int32_t GetCheck(int32_t id) const = 0;
    virtual void SetCheck(int32_t id, int32_t state) = 0;

    // Combos and list boxes of any kind; -1 is no selection.
    virtual int32_t GetCurSel(int32_t id) const = 0;
    virtual void SetCurSel(int32_t id, int32_t index) = 0;
    virtual int32_t GetCount(int32_t id) const = 0;
    virtual void ResetContent(int32_t id) = 0;
    virtual void AddString(int32_t id, const std::string& text) = 0;
    // Any list, colour lists too; an index outside the list changes nothing.
    virtual void DeleteString(int32_t id, int32_t index) = 0;
    // Plain, check and drag lists: before the item at index (outside the
    // list: at the end).
    virtual void InsertString(int32_t id, int32_t index, const std::string& text) = 0;
    // Plain, check and drag lists and combos; empty outside the list.
    virtual std::string GetItemText(int32_t id, int32_t index) const = 0;

    // Check lists: a row's check box, 0 or 1; outside the list 0 and
    // nothing changed.
    virtual int32_t GetItemCheck(int32_t id, int32_t index) const = 0;
    virtual void SetItemCheck(int32_t id, int32_t index, int32_t state) = 0;

    // Trees. Items are named by handles that stay while the item lives; 0
    // is the root (as a parent) and no item. A new item goes last under its
    // parent; ResetContent empties the tree.
    virtual int32_t InsertTreeItem(int32_t id, int32_t parent, const std::string& text) = 0;
    virtual int32_t GetTreeSelection(int32_t id) const = 0;
    // 0 selects nothing.
    virtual void SelectTreeItem(int32_t id, int32_t item) = 0;
    // Empty and false for no item.
    virtual std::string GetTreeItemText(int32_t id, int32_t item) const = 0;
    virtual bool TreeItemHasChildren(int32_t id, int32_t item) const = 0;

    // Custom controls: the window object its class made, to be reached as
    // that class (CustomControl below); null for no such control.
    virtual platform::ui::Window* GetCustomWindow(int32_t id) const = 0;

    // Script edit controls: the control itself; null for another control.
    virtual ScriptEditControl* GetScriptEdit(int32_t id) const = 0;

    // List views (rows of cells under declared column headers; AddString,
    // GetCount, GetCurSel and GetItemText work on their first column). A
    // cell outside the rows or columns reads empty and takes nothing.
    virtual std::string GetCellText(int32_t id, int32_t row, int32_t column) const = 0;
    virtual void SetCellText(int32_t id, int32_t row, int32_t column, const std::string& text) = 0;
    // Starts the user's editing of the row's first cell; its end comes as
    // OnLabelEdited.
    virtual void EditLabel(int32_t id, int32_t row) = 0;

    // Menu bars: the menu shown (not owned; it must outlive the dialog's
    // window). A chosen item comes as its command, after OnMenuPopup brought
    // its popup up to date; a grayed item can't be chosen.
    virtual void SetMenu(int32_t id, platform::ui::Menu* menu) = 0;

    // Colour combos. Allow-transparent takes effect at the next Fill.
    virtual void SetAllowTransparent(int32_t id, bool allow) = 0;
    virtual void FillColors(int32_t id) = 0;
    virtual platform::ui::COLORREF GetColor(int32_t id) const = 0;
    virtual void SetColor(int32_t id, platform::ui::COLORREF color) = 0;

    // Pen, marker and fill-style combos get their item values; the fill combo
    // paints in its fill colour.
    virtual void FillStyles(int32_t id) = 0;
    virtual void SetFillColor(int32_t id, platform::ui::COLORREF color) = 0;

    // Colour list boxes; second colour kColorNone for a single swatch.
    virtual void AddColorItem(int32_t id, const std::string& text, platform::ui::COLORREF first,
                              platform::ui::COLORREF second) = 0;
    virtual void InsertColorItem(int32_t id, int32_t index, const std::string& text,
                                 platform::ui::COLORREF first, platform::ui::COLORREF second) = 0;
    // Replaces one row's text and colours; an index outside the list changes
    // nothing.
    virtual void SetColorItem(int32_t id, int32_t index, const std::string& text,
                              platform::ui::COLORREF first, platform::ui::COLORREF second) = 0;

    // Owner-drawn buttons (the samples) paint through the painter.
    virtual void SetPainter(int32_t id, ButtonPainter painter) = 0;
    virtual void Invalidate(int32_t id) = 0;

    virtual bool IsEnabled(int32_t id) const = 0;
    virtual void Enable(int32_t id, bool enable) = 0;
    virtual bool IsVisible(int32_t id) const = 0;
    virtual void Show(int32_t id, bool show) = 0;
    virtual int32_t GetFocus() const = 0;
    virtual void SetFocus(int32_t id) = 0;

    virtual void SetSpinRange(int32_t id, int32_t low, int32_t high) = 0;

    // The dialog window's top-left corner, in screen coordinates.
    virtual platform::ui::Point GetPosition() const = 0;
    virtual void MoveTo(platform::ui::Point screen) = 0;

    // Closes the window with the result; the modal run then returns it.
    virtual void EndModal(int32_t result) = 0;
};

// A custom control as the object of its class; null for another control.
template <class W>
W* CustomControl(const ControlAccess& controls, int32_t id) {
    return dynamic_cast<W*>(controls.GetCustomWindow(id));
}

}  // namespace dialogs
