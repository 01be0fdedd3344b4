/*
 * Implements a combo box as a list of strings, a selected index and, for the drop-down style, an
 * edit child that covers the field. The pop-up list is a menu built afresh each time it opens.
 * Mouse, keyboard and menu choices all end in SelectByUser, which sets the selection and then
 * raises the notice, while SetCurSel alone stays silent. The edit may be the combo's own or one
 * supplied through ReplaceEdit, and m_edit points to whichever is in use.
 */
#include "platform/ui/window/combo_box_window.h"

#include "platform/ui/ansi_text.h"
#include "platform/ui/gdi/frame_control.h"
#include "platform/ui/gdi/system_colors.h"
#include "platform/ui/menu.h"
#include "platform/ui/menu_runner.h"
#include "platform/ui/window/scroll_bars.h"
#include "platform/ui/window/window_input.h"

namespace platform::ui {
namespace {

// The function keys have consecutive codes, so F4 is three after F1.
constexpr uint32_t kVkF4 = kVkF1 + 3;
// Between the field's left edge and a drop-down list's text.
constexpr int32_t kTextIndent = 3;

// Draws a downward triangle from four horizontal lines, each starting one further right and ending
// one further left than the line above: the spans are 7, 5, 3 and 1.
void DrawDropArrow(DeviceContext& dc, const Rect& button) {
    const int32_t cx = (button.left + button.right) / 2;
    const int32_t top = (button.top + button.bottom) / 2 - 2;
    dc.SelectPen(Pen{kPsSolid, 1, GetSysColor(kColorBtnText)});
    for (int32_t row = 0; row < 4; ++row) {
        dc.MoveTo(cx - 3 + row, top + row);
        dc.LineTo(cx + 4 - row, top + row);
    }
}

}  // namespace

ComboBoxWindow::ComboBoxWindow() = default;

ComboBoxWindow::~ComboBoxWindow() {
    // Destroyed here, while the members and overrides of this class still exist for the messages
    // that destruction sends.
    DestroyWindow();
}

int32_t ComboBoxWindow::AddString(const std::string& text) {
    return InsertString(-1, text);
}

int32_t ComboBoxWindow::InsertString(int32_t index, const std::string& text) {
    if (index < 0 || index > GetCount()) index = GetCount();
    m_items.insert(m_items.begin() + index, text);
    // Keeps the same item selected: with item 2 selected, an insertion at 1 moves the selection to
    // 3. No selection (-1) stays as it is, because index is at least 0 here.
    if (m_selection >= index) ++m_selection;
    Invalidate();
    return index;
}

bool ComboBoxWindow::DeleteString(int32_t index) {
    if (index < 0 || index >= GetCount()) return false;
    m_items.erase(m_items.begin() + index);
    if (m_selection == index) {
        m_selection = -1;
    } else if (m_selection > index) {
        --m_selection;
    }
    Invalidate();
    return true;
}

void ComboBoxWindow::ResetContent() {
    m_items.clear();
    m_selection = -1;
    Invalidate();
}

std::string ComboBoxWindow::GetLBText(int32_t index) const {
    return index >= 0 && index < GetCount() ? m_items[static_cast<size_t>(index)] : std::string();
}

int32_t ComboBoxWindow::FindStringExact(int32_t after, const std::string& text) const {
    const std::string wanted = UpperCaseAnsi(text);
    // Starts after the given item; the lower bound of 0 keeps any value below -1 from indexing
    // before the list.
    for (int32_t i = std::max(after + 1, 0); i < GetCount(); ++i) {
        if (UpperCaseAnsi(m_items[static_cast<size_t>(i)]) == wanted) return i;
    }
    return -1;
}

void ComboBoxWindow::SetCurSel(int32_t index) {
    m_selection = index >= 0 && index < GetCount() ? index : -1;
    // The pointer alone is not enough: the edit object can outlive its window, so IsCreated is
    // checked too, here and elsewhere.
    if (m_edit != nullptr && m_edit->IsCreated()) {
        m_edit->SetWindowText(GetLBText(m_selection));
        m_edit->SendMessage(kEmSetSel, 0, -1);
    }
    Invalidate();
}

std::string ComboBoxWindow::GetText() const {
    if (m_edit != nullptr && m_edit->IsCreated()) return m_edit->GetWindowText();
    return GetLBText(m_selection);
}

Rect ComboBoxWindow::ButtonRect() const {
    const Rect client = GetClientRect();
    // In a client narrower than the button the left edge stops at 0, which leaves EditRect with
    // zero width instead of a negative one.
    return {std::max(client.right - kScrollBarSize, 0), 0, client.right, client.bottom};
}

Rect ComboBoxWindow::EditRect() const {
    const Rect client = GetClientRect();
    return {0, 0, ButtonRect().left, client.bottom};
}

void ComboBoxWindow::CreateEdit(EditWindow& edit, const std::string& text) {
    uint32_t style = kWsChild | kWsVisible;
    if (GetStyle() & kCbsAutoHScroll) style |= kEsAutoHScroll;
    // On failure m_edit keeps its value, which is null at both callers, so the combo carries on
    // without an edit.
    if (!edit.Create(this, EditRect(), style, kEditId)) return;
    m_edit = &edit;
    // Passes the address of the combo's own font copy, or 0 for the default font.
    edit.SendMessage(kWmSetFont, m_font ? reinterpret_cast<WPARAM>(&*m_font) : 0, 0);
    edit.SetWindowText(text);
}

void ComboBoxWindow::OnCreate() {
    if (!IsDropDown()) return;
    m_ownEdit = std::make_unique<EditWindow>();
    // The text the combo was created with becomes the edit's first text.
    CreateEdit(*m_ownEdit, GetWindowText());
}

bool ComboBoxWindow::ReplaceEdit(EditWindow& edit) {
    if (!IsCreated() || !IsDropDown() || &edit == m_edit) return false;
    // Focus and text are read before the old edit is destroyed, because both are lost with its
    // window.
    const bool focused = m_edit != nullptr && GetFocus() == m_edit->GetHandle();
    const std::string text = GetText();
    if (m_edit != nullptr) m_edit->DestroyWindow();
    m_ownEdit.reset();
    // Cleared before the new edit is created, so a failed creation leaves null rather than a
    // pointer to the old edit, and the function returns false.
    m_edit = nullptr;
    CreateEdit(edit, text);
    if (focused && m_edit != nullptr) platform::ui::SetFocus(*m_edit);
    return m_edit != nullptr;
}

void ComboBoxWindow::OnSize(uint32_t, int32_t, int32_t) {
    if (m_edit != nullptr && m_edit->IsCreated()) m_edit->MoveWindow(EditRect());
}

LRESULT ComboBoxWindow::WindowProc(uint32_t message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case kWmSetFont:
            m_font.reset();
            if (wParam != 0) m_font = *reinterpret_cast<const LogFont*>(wParam);
            if (m_edit != nullptr && m_edit->IsCreated()) {
                m_edit->SendMessage(kWmSetFont, wParam, lParam);
            }
            if (lParam != 0) Invalidate();
            return 0;
        case kWmGetFont:
            // The address points into m_font and holds good only until the next kWmSetFont or the
            // end of the combo.
            return m_font ? reinterpret_cast<LRESULT>(&*m_font) : 0;
        case kWmSetText:
            // The base class stores the text first; GetWindowText below then reads the new value.
            Window::WindowProc(message, wParam, lParam);
            if (m_edit != nullptr && m_edit->IsCreated()) {
                m_edit->SetWindowText(GetWindowText());
            } else {
                // A drop-down list can show only its items, so setting the text selects the first
                // match, or nothing when there is none.
                m_selection = FindStringExact(-1, GetWindowText());
                Invalidate();
            }
            return 1;
        default:
            return Window::WindowProc(message, wParam, lParam);
    }
}

bool ComboBoxWindow::OnEraseBkgnd(DeviceContext& dc) {
    dc.FillSolidRect(GetClientRect(), GetSysColor(kColorWindow));
    return true;
}

void ComboBoxWindow::OnPaint(DeviceContext& dc) {
    const Rect button = ButtonRect();
    DrawFrameControl(dc, button, kDfcButton, kDfcsButtonPush);
    DrawDropArrow(dc, button);
    // In a drop-down combo the edit child covers the field and paints it.
    if (IsDropDown()) return;
    if (m_font) dc.SelectFont(*m_font);
    const Rect field = EditRect();
    const bool highlight = m_focused && m_selection >= 0;
    dc.SetBkColor(GetSysColor(highlight ? kColorHighlight : kColorWindow));
    dc.SetTextColor(GetSysColor(highlight ? kColorHighlightText : kColorWindowText));
    const int32_t top = (field.Height() - dc.GetTextMetrics().height) / 2;
    dc.ExtTextOut(field.left + kTextIndent, top, kEtoOpaque | kEtoClipped,
                  Rect{field.left + 1, field.top + 1, field.right - 1, field.bottom - 1},
                  GetLBText(m_selection));
}

void ComboBoxWindow::OnMouse(uint32_t message, uint32_t, Point point) {
    if (message != kWmLButtonDown) return;
    // Focus already in the combo or its edit is left alone; taking it again would move it away
    // from the edit and back.
    if (GetFocus() != GetHandle() && (m_edit == nullptr || GetFocus() != m_edit->GetHandle())) {
        platform::ui::SetFocus(*this);
    }
    // A drop-down list opens from a press anywhere in it, a drop-down combo only from its button.
    if (!IsDropDown() || ButtonRect().Contains(point.x, point.y)) ShowDropDown();
}

void ComboBoxWindow::ShowDropDown() {
    if (!IsCreated() || m_items.empty()) return;
    Menu list;
    for (int32_t i = 0; i < GetCount(); ++i) {
        // Menu ids are the index plus one, because TrackPopupMenu returns 0 when nothing is
        // chosen: item 0 has id 1.
        list.AppendItem(static_cast<uint32_t>(i + 1), m_items[static_cast<size_t>(i)]);
    }
    if (m_selection >= 0) list.CheckItem(static_cast<uint32_t>(m_selection + 1), true);
    Point corner{0, GetClientRect().bottom};
    ClientToScreen(corner);
    const uint32_t chosen = TrackPopupMenu(list, kTpmLeftAlign | kTpmReturnCmd, corner, *this);
    // The window may have been destroyed while the menu was open, so that is checked before the
    // selection is touched.
    if (chosen != 0 && IsCreated()) SelectByUser(static_cast<int32_t>(chosen) - 1);
}

void ComboBoxWindow::SelectByUser(int32_t index) {
    // Also covers a menu choice whose item was removed while the list was open.
    if (index < 0 || index >= GetCount()) return;
    // Selected before the notice, so whoever handles it already reads the new item. Choosing the
    // item already selected still raises the notice.
    SetCurSel(index);
    OnSelChange();
}

void ComboBoxWindow::OnSelChange() {
    if (Window* parent = GetParent()) {
        // With id 12, wParam is 12 + (1 << 16) = 65548.
        parent->SendMessage(kWmCommand, GetDlgCtrlID() | (kCbnSelChange << 16),
                            static_cast<LPARAM>(GetHandle()));
    }
}

bool ComboBoxWindow::HandleKey(uint32_t message, uint32_t key) {
    if (message == kWmSysKeyDown) {
        // Of the keys pressed with Alt only Down is taken; Alt+F4 goes on to the default handling.
        if (key != kVkDown) return false;
        ShowDropDown();
        return true;
    }
    if (message != kWmKeyDown) return false;
    switch (key) {
        case kVkUp:
            // At the first item nothing changes, yet the key still counts as handled, so the edit
            // never sees it. The same holds for Down at the last item.
            if (m_selection > 0) SelectByUser(m_selection - 1);
            return true;
        case kVkDown:
            // Without a selection (-1) Down selects item 0, while Up does nothing.
            if (m_selection + 1 < GetCount()) SelectByUser(m_selection + 1);
            return true;
        case kVkF4:
            ShowDropDown();
            return true;
        default:
            return false;
    }
}

bool ComboBoxWindow::PreTranslateMessage(uint32_t message, WPARAM wParam, LPARAM lParam) {
    // Runs before the message is dispatched, which is how the combo gets these keys ahead of its
    // focused edit.
    if (HandleKey(message, static_cast<uint32_t>(wParam))) return true;
    return Window::PreTranslateMessage(message, wParam, lParam);
}

void ComboBoxWindow::OnKeyDown(uint32_t virtualKey, uint32_t) {
    // Serves keys that arrive as an ordinary message when the combo itself has the focus; the
    // result is not needed here.
    HandleKey(kWmKeyDown, virtualKey);
}

// The keys of a drop-down combo belong to its edit.
void ComboBoxWindow::OnSetFocus(WindowHandle) {
    m_focused = true;
    if (m_edit != nullptr && m_edit->IsCreated()) {
        platform::ui::SetFocus(*m_edit);
        return;
    }
    Invalidate();
}

void ComboBoxWindow::OnKillFocus(WindowHandle) {
    m_focused = false;
    // Repaints so that a drop-down list loses its highlight.
    Invalidate();
}

}  // namespace platform::ui
