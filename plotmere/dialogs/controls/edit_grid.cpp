/*
 * Shows rows of text cells under a header and lets the user type, paste, drop and scroll in them.
 * A typed character goes from OnChar to BeginEdit, which lays a CCellEdit over the current cell;
 * the editor reports back with kWmCellEditDone, and OnEditFinished stores the text and moves the
 * current cell. The last row serves as the input row: storing into it adds a new empty one below.
 * Painting, hit testing and scrolling share the row height, the first visible row and the count of
 * visible rows. The window must exist before the first AddColumn, which takes over the parent's
 * font and measures the rows.
 */
#include "plotmere/dialogs/controls/edit_grid.h"

#include <algorithm>

#include "platform/ui/ansi_text.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/gdi/image_context.h"
#include "platform/ui/gdi/system_colors.h"
#include "platform/ui/menu.h"
#include "platform/ui/menu_runner.h"
#include "platform/ui/window/scroll_bars.h"
#include "platform/ui/window/window_input.h"
#include "plotmere/core/messages/program_messages.h"
#include "plotmere/dialogs/controls/cell_edit.h"
#include "plotmere/dialogs/controls/owner_draw.h"

using namespace platform::ui;

namespace {

// Rows a notch of the wheel scrolls.
constexpr int32_t kWheelRows = 3;

bool IsLineBreak(char c) {
    return c == '\r' || c == '\n';
}

// Tab counts as blank here, so "\tA" is pasted with A in the first cell, while ",A" keeps its
// empty first cell.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

// A line cut at Tab and ','; "a,,b" has an empty middle cell.
std::vector<std::string> CellsOf(std::string_view line) {
    std::vector<std::string> cells;
    size_t start = 0;
    for (;;) {
        const size_t end = line.find_first_of("\t,", start);
        // Without a further separator the rest of the line is the last cell. A separator at the
        // end leaves an empty cell behind it: "a," gives "a" and "".
        cells.emplace_back(line.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) return cells;
        start = end + 1;
    }
}

}  // namespace

CEditGridCtrl::CEditGridCtrl() = default;

CEditGridCtrl::~CEditGridCtrl() {
    // Done here, while the members and this class's overrides still exist for the messages that
    // the destruction sends.
    DestroyWindow();
}

bool CEditGridCtrl::RegisterDropTarget() {
    return RegisterDragDrop(*this, m_dropTarget);
}

std::vector<std::string> CEditGridCtrl::EmptyRow() const {
    return std::vector<std::string>(m_columns.size());
}

// With no columns even {0, 0} is not a cell, so the callers that edit or move check this first.
bool CEditGridCtrl::HasCurrentCell() const {
    return m_current.row >= 0 && m_current.row < GetRowCount() && m_current.column >= 0 &&
           m_current.column < GetColumnCount();
}

void CEditGridCtrl::InitFont() {
    // Runs once, on the first AddColumn. Until then the row height is not measured, and OnSize
    // waits for this flag.
    if (m_fontReady) return;
    m_fontReady = true;
    // Without a parent this is 0, which WindowProc stores as no font, and the default LogFont is
    // used instead.
    const LRESULT parentFont = GetParent() ? GetParent()->SendMessage(kWmGetFont) : 0;
    SendMessage(kWmSetFont, static_cast<WPARAM>(parentFont), 0);
    MeasureRows();
}

void CEditGridCtrl::MeasureRows() {
    ImageContext measure(1, 1);
    measure.SelectFont(m_font.value_or(LogFont{}));
    // Text starts one pixel below the top of the row and the line under it takes the last pixel,
    // which leaves one pixel between them.
    m_rowHeight = measure.GetTextMetrics().height + 3;
    m_indent = measure.GetTextExtent(" ").cx;
    // The header takes the first strip. In a client area 100 pixels high with rows of 16, (100 -
    // 16) / 16 gives 5 whole rows.
    m_visibleRows = std::max((GetClientRect().Height() - m_rowHeight) / m_rowHeight, 0);
}

void CEditGridCtrl::AddColumn(const std::string& title, double fraction) {
    InitFont();
    const int32_t left = m_columns.empty() ? 0 : m_columns.back().left + m_columns.back().width;
    const auto width = static_cast<int32_t>(GetClientRect().Width() * fraction);
    m_columns.push_back({title, left, std::max(width, 0)});
    // Rows made before the column get its cell too.
    for (std::vector<std::string>& row : m_rows) row.resize(m_columns.size());
    Invalidate();
}

// A grid of no rows would have no input row and a current cell outside it.
void CEditGridCtrl::SetRowCount(int32_t count) {
    m_rows.assign(static_cast<size_t>(std::max(count, 1)), EmptyRow());
    m_firstVisible = 0;
    m_current = {0, 0};
    UpdateScrollRange();
    Invalidate();
}

// False is returned only for a negative index; a column past the last one is accepted and its text
// dropped. The grid grows to reach the row. This does not set m_modified, which is left to the
// callers.
bool CEditGridCtrl::SetCell(int32_t column, int32_t row, const std::string& text) {
    if (column < 0 || row < 0) return false;
    if (column >= GetColumnCount()) return true;
    while (row >= GetRowCount()) m_rows.push_back(EmptyRow());
    m_rows[static_cast<size_t>(row)][static_cast<size_t>(column)] = text;
    // Keeps an empty input row at the end. In a grid of 3 rows, storing into row 5 makes 6 rows
    // and this adds the seventh.
    if (row == LastRow()) m_rows.push_back(EmptyRow());
    UpdateScrollRange();
    Invalidate();
    return true;
}

// The caller's text is left as it was when the cell does not exist.
bool CEditGridCtrl::GetCell(int32_t column, int32_t row, std::string& text) const {
    if (column < 0 || row < 0 || column >= GetColumnCount() || row >= GetRowCount()) return false;
    text = m_rows[static_cast<size_t>(row)][static_cast<size_t>(column)];
    return true;
}

void CEditGridCtrl::InsertRow(int32_t index) {
    if (index < 0) return;
    // An index past the end appends the row.
    index = std::min(index, GetRowCount());
    // The current cell keeps its numbers, so a row inserted there makes the new empty row the
    // current one.
    m_rows.insert(m_rows.begin() + index, EmptyRow());
    UpdateScrollRange();
    m_modified = true;
    Invalidate();
}

void CEditGridCtrl::DeleteRow(int32_t index) {
    if (index < 0 || index >= GetRowCount()) return;
    // The input row is emptied but not removed, so the grid never runs out of rows here.
    if (index == LastRow()) {
        m_rows.back() = EmptyRow();
    } else {
        m_rows.erase(m_rows.begin() + index);
    }
    // One row fewer may leave the current cell below the end.
    m_current.row = std::min(m_current.row, LastRow());
    UpdateScrollRange();
    m_modified = true;
    Invalidate();
}

void CEditGridCtrl::UpdateScrollRange() {
    // With 20 rows and 8 visible the first visible row goes up to 12. The scroll bar reaches the
    // same limit from its range 0 to 19 and page 8: 19 - 8 + 1 = 12.
    m_maxScroll = std::max(GetRowCount() - m_visibleRows, 0);
    m_firstVisible = std::min(m_firstVisible, m_maxScroll);
    // The bar stays (disabled while everything shows), so the columns keep
    // the width they were given.
    ScrollInfo info;
    info.mask = kSifRange | kSifPage | kSifPos | kSifDisableNoScroll;
    info.min = 0;
    info.max = std::max(GetRowCount() - 1, 0);
    info.page = static_cast<uint32_t>(m_visibleRows);
    info.pos = m_firstVisible;
    SetScrollInfo(*this, kSbVert, info);
}

void CEditGridCtrl::SetFirstVisible(int32_t row) {
    // Callers may pass a row outside the range, such as one above the first, and need no check of
    // their own.
    row = std::clamp(row, 0, m_maxScroll);
    if (row == m_firstVisible) return;
    m_firstVisible = row;
    SetScrollPos(*this, kSbVert, row);
    Invalidate();
}

// Scrolls no further than needed. With 8 visible rows, going to row 12 from above makes 5 the
// first, so that 12 is the lowest one shown.
void CEditGridCtrl::ScrollIntoView(int32_t row) {
    if (row >= m_firstVisible && row < m_firstVisible + m_visibleRows) return;
    if (row < m_firstVisible) {
        m_firstVisible = std::max(row, 0);
    } else {
        m_firstVisible = std::max(row - m_visibleRows + 1, 0);
    }
    SetScrollPos(*this, kSbVert, m_firstVisible);
    Invalidate();
}

// Turns a client point into a cell. With rows of 16 pixels and row 3 the first visible, y = 40
// gives (40 - 16) / 16 + 3 = 4.
CEditGridCtrl::Cell CEditGridCtrl::HitTest(Point client) const {
    if (m_rowHeight <= 0 || client.y < m_rowHeight) return {};
    Cell cell;
    cell.row = (client.y - m_rowHeight) / m_rowHeight + m_firstVisible;
    // Below the last row the cell has a column but no row. The paste and the context menu still
    // accept such a cell.
    if (cell.row >= GetRowCount()) cell.row = -1;
    for (int32_t i = 0; i < GetColumnCount(); ++i) {
        const Column& column = m_columns[static_cast<size_t>(i)];
        if (client.x >= column.left && client.x < column.left + column.width) {
            cell.column = i;
            return cell;
        }
    }
    // A point beside the columns counts as the last one; without columns this is -1.
    cell.column = GetColumnCount() - 1;
    return cell;
}

Rect CEditGridCtrl::CellRect(int32_t column, int32_t row) const {
    if (column < 0 || column >= GetColumnCount()) return {};
    const Column& c = m_columns[static_cast<size_t>(column)];
    // The added 1 skips the header: row 4 with row 3 the first visible lies at 32 for rows of 16
    // pixels. A row scrolled out of view gives a place outside the shown rows, so callers scroll
    // to it first or check that it is visible.
    const int32_t top = (row - m_firstVisible + 1) * m_rowHeight;
    return {c.left, top, c.left + c.width, top + m_rowHeight};
}

WindowHandle CEditGridCtrl::GetEditor() const {
    // The editor closes and deletes itself, so the stored handle may name a window that is gone.
    return IsWindow(m_editor) ? m_editor : kNoWindow;
}

void CEditGridCtrl::BeginEdit(uint32_t key) {
    if (!HasCurrentCell()) return;
    // One editor at a time: the open one ends as the grid takes the keys.
    if (GetEditor() != kNoWindow) platform::ui::SetFocus(*this);
    ScrollIntoView(m_current.row);
    const Rect cell = CellRect(m_current.column, m_current.row);
    const Rect editor{cell.left + 1, cell.top + 1, cell.right - 2, cell.top + m_rowHeight - 2};
    std::string text;
    // Read after an open editor has ended, because that may have just stored new text in this
    // cell.
    GetCell(m_current.column, m_current.row, text);
    // The opening key can end the edit before Create returns, as Esc does. OnEditFinished has then
    // already cleared m_editor, and the changed count keeps the finished editor's handle from
    // being stored.
    const uint64_t finished = m_editsFinished;
    const WindowHandle opened = CCellEdit::Create(*this, editor, kEditorId, m_current.column,
                                                  m_current.row, text, key, true);
    if (m_editsFinished == finished) m_editor = opened;
}

void CEditGridCtrl::OnEditFinished(const CCellEditDone& done) {
    m_editor = kNoWindow;
    ++m_editsFinished;
    int32_t key = done.endKey;
    if (key != static_cast<int32_t>(kVkEscape)) {
        // The text goes to the cell the editor was opened on, as the record names it. This comes
        // before the move below: text typed in the input row adds the row that Down then goes to.
        SetCell(done.first, done.second, done.text);
        m_modified = true;
    }
    // A one-column list is typed top to bottom.
    if (GetColumnCount() == 1 && key == static_cast<int32_t>(kVkReturn)) key = kVkDown;
    // Tab, and Enter in a grid of several columns, leave the current cell where it is.
    if (key >= static_cast<int32_t>(kVkPrior) && key <= static_cast<int32_t>(kVkDown)) {
        MoveByKey(static_cast<uint32_t>(key));
    }
    Invalidate();
}

// Returns true for each key it knows, even when the cell is already at the edge, so OnKeyDown does
// not pass that key on. Home and End go to the first and last row and keep the column.
bool CEditGridCtrl::MoveByKey(uint32_t key) {
    // At least one row, so that the page keys still move in a grid too low to show a whole row.
    const int32_t page = std::max(m_visibleRows, 1);
    Cell& at = m_current;
    const int32_t row = at.row;
    switch (key) {
        case kVkPrior:
            if (row > 0) at.row = std::max(row - page, 0);
            break;
        case kVkNext:
            if (row < LastRow()) at.row = std::min(row + page, LastRow());
            break;
        case kVkEnd:
            at.row = LastRow();
            // Also scrolls when the last row is already current but out of view.
            ScrollIntoView(at.row);
            break;
        case kVkHome:
            if (row > 0) at.row = 0;
            break;
        case kVkLeft:
            if (at.column > 0) --at.column;
            break;
        case kVkRight:
            if (at.column < GetColumnCount() - 1) ++at.column;
            break;
        case kVkUp:
            if (row > 0) --at.row;
            break;
        case kVkDown:
            if (row < LastRow()) ++at.row;
            break;
        case kVkInsert:
            // Insert and Delete return at once, since the two methods repaint and set the scroll
            // range themselves.
            InsertRow(row);
            return true;
        case kVkDelete:
            DeleteRow(row);
            return true;
        default:
            return false;
    }
    if (at.row != row) ScrollIntoView(at.row);
    Invalidate();
    return true;
}

// Puts each line with text into a new row, so no existing row is overwritten. "A,B\r\nC" pasted at
// row 2, column 0 fills rows 2 and 3, and the old row 2 becomes row 4.
void CEditGridCtrl::PasteText(std::string_view text, int32_t column, int32_t row) {
    // A place outside the rows means the input row; the new rows go in above it, and it stays last
    // and empty.
    if (row < 0 || row >= GetRowCount()) row = LastRow();
    // A drop on the header has no column: the cells start at the first.
    column = std::max(column, 0);
    size_t start = 0;
    // At start == size the line is empty and skipped, and the next start ends the loop.
    while (start <= text.size()) {
        size_t end = start;
        while (end < text.size() && !IsLineBreak(text[end])) ++end;
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
        // This also drops the empty line found between the two characters of "\r\n".
        if (line.empty()) continue;
        InsertRow(row);
        int32_t at = column;
        for (const std::string& cell : CellsOf(line)) {
            // Cells that do not fit to the right of the start column are dropped.
            if (at >= GetColumnCount()) break;
            // Upper case matches what the cell editor lets the user type.
            SetCell(at++, row, UpperCaseAnsi(cell));
        }
        ++row;
    }
    Invalidate();
}

uint32_t CEditGridCtrl::DropTarget::OnDragOver(const DragData& data, uint32_t, Point,
                                               uint32_t allowed) {
    // Text can only be copied in, so a source that allows just a move is refused.
    return data.text && (allowed & kDropEffectCopy) ? kDropEffectCopy : kDropEffectNone;
}

bool CEditGridCtrl::DropTarget::OnDrop(const DragData& data, uint32_t effect, Point client) {
    if (!data.text || (effect & kDropEffectCopy) == 0) return false;
    // A drop below the rows gives row -1, which PasteText takes as the input row.
    const Cell cell = m_grid.HitTest(client);
    m_grid.PasteText(*data.text, cell.column, cell.row);
    return true;
}

LRESULT CEditGridCtrl::WindowProc(uint32_t message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case kWmSetFont:
            m_font.reset();
            // wParam is the address of a LogFont. The grid keeps a copy, so the sender's font need
            // not last.
            if (wParam != 0) m_font = *reinterpret_cast<const LogFont*>(wParam);
            if (lParam != 0) Invalidate();
            return 0;
        case kWmGetFont:
            // The address points into m_font and holds until the next kWmSetFont; the cell editor
            // asks for it when it is created.
            return m_font ? reinterpret_cast<LRESULT>(&*m_font) : 0;
        case kWmGetDlgCode:
            // Without this the dialog would take the arrow keys to move between its controls.
            return kDlgcWantArrows | kDlgcWantChars;
        case kWmCellEditDone:
            // The record lives on the editor's stack, so it is used up before this message
            // returns.
            if (lParam != 0) OnEditFinished(*reinterpret_cast<const CCellEditDone*>(lParam));
            return 0;
        default:
            return Window::WindowProc(message, wParam, lParam);
    }
}

void CEditGridCtrl::OnSize(uint32_t, int32_t, int32_t) {
    if (!m_fontReady) return;
    // A new height changes how many rows fit, and the scroll limit depends on that count.
    MeasureRows();
    UpdateScrollRange();
}

// The paint covers the whole client area.
bool CEditGridCtrl::OnEraseBkgnd(DeviceContext&) {
    return true;
}

void CEditGridCtrl::OnPaint(DeviceContext& dc) {
    const Rect client = GetClientRect();
    const COLORREF window = GetSysColor(kColorWindow);
    const COLORREF face = GetSysColor(kColorBtnFace);
    // No column has been added yet, so there are no rows or header to lay out.
    if (m_rowHeight <= 0) {
        dc.FillSolidRect(client, window);
        return;
    }
    dc.SelectFont(m_font.value_or(LogFont{}));
    dc.SelectPen(Pen{kPsSolid, 1, GetSysColor(kColorBtnShadow)});
    const int32_t columnsRight =
        m_columns.empty() ? 0 : m_columns.back().left + m_columns.back().width;

    dc.SetBkColor(window);
    dc.SetTextColor(GetSysColor(kColorWindowText));
    int32_t top = m_rowHeight;
    // Draws whole rows only, which matches m_visibleRows. After the loop top is the lower edge of
    // the last drawn row; the fill below and the column lines use it.
    for (int32_t row = m_firstVisible; row < GetRowCount() && top + m_rowHeight <= client.bottom;
         ++row, top += m_rowHeight) {
        const std::vector<std::string>& cells = m_rows[static_cast<size_t>(row)];
        for (size_t i = 0; i < m_columns.size(); ++i) {
            const Column& column = m_columns[i];
            dc.ExtTextOut(column.left + m_indent, top + 1, kEtoOpaque | kEtoClipped,
                          Rect{column.left, top, column.left + column.width, top + m_rowHeight},
                          cells[i]);
        }
        // The cells paint just their own columns, and with no background erase this strip would
        // keep old pixels.
        dc.FillSolidRect({columnsRight, top, client.right, top + m_rowHeight}, window);
        dc.MoveTo(0, top + m_rowHeight - 1);
        dc.LineTo(client.right, top + m_rowHeight - 1);
    }
    dc.FillSolidRect({0, top, client.right, client.bottom}, window);

    dc.FillSolidRect({0, 0, client.right, m_rowHeight}, face);
    dc.SetBkColor(face);
    dc.SetTextColor(GetSysColor(kColorBtnText));
    for (const Column& column : m_columns) {
        dc.ExtTextOut(column.left + m_indent, 1, kEtoOpaque | kEtoClipped,
                      Rect{column.left, 0, column.left + column.width, m_rowHeight}, column.title);
        dc.MoveTo(column.left, 0);
        dc.LineTo(column.left, top);
    }

    // The current cell may be scrolled out of view, where CellRect would give a place over the
    // header or past the rows.
    const bool currentShown = m_current.row >= m_firstVisible &&
                              m_current.row < m_firstVisible + m_visibleRows && HasCurrentCell();
    if (m_focused && currentShown) {
        const Rect cell = CellRect(m_current.column, m_current.row);
        // Inset so that the focus mark leaves the column line on the left and the line under the
        // row visible.
        dialogs::DrawFocusRect(dc, {cell.left + 1, cell.top, cell.right - 1, cell.bottom - 1});
    }
}

void CEditGridCtrl::OnSetFocus(WindowHandle) {
    m_focused = true;
    Invalidate();
}

void CEditGridCtrl::OnKillFocus(WindowHandle) {
    m_focused = false;
    Invalidate();
}

void CEditGridCtrl::OnMouse(uint32_t message, uint32_t, Point point) {
    if (message == kWmLButtonDown) {
        // Taking the focus ends an open editor, which stores its text and may use the current
        // cell, so this comes before the current cell changes.
        if (GetFocus() != GetHandle()) platform::ui::SetFocus(*this);
        const Cell cell = HitTest(point);
        // A click on the header or below the rows keeps the current cell.
        if (cell.row < 0 || cell.column < 0 || cell == m_current) return;
        m_current = cell;
        ScrollIntoView(cell.row);
        Invalidate();
    } else if (message == kWmLButtonDblClk) {
        // The first click has already made the cell current. Key 1 opens the editor with the caret
        // at the end of the text.
        if (HitTest(point) == m_current) BeginEdit(1);
    }
}

void CEditGridCtrl::OnChar(uint32_t character, uint32_t) {
    // The typed character becomes the opening key: a letter replaces the text, Backspace erases
    // its last character and Enter puts the caret at the end.
    BeginEdit(character);
}

void CEditGridCtrl::OnKeyDown(uint32_t virtualKey, uint32_t repeat) {
    if (HasCurrentCell() && MoveByKey(virtualKey)) return;
    Window::OnKeyDown(virtualKey, repeat);
}

void CEditGridCtrl::OnVScroll(uint32_t code, int32_t) {
    // Ends an open editor before the rows move, since it was placed over its cell just once.
    if (GetFocus() != GetHandle()) platform::ui::SetFocus(*this);
    const int32_t page = m_visibleRows;
    switch (code) {
        case kSbLineUp:
            SetFirstVisible(m_firstVisible - 1);
            break;
        case kSbLineDown:
            SetFirstVisible(m_firstVisible + 1);
            break;
        case kSbPageUp:
            SetFirstVisible(m_firstVisible - page);
            break;
        case kSbPageDown:
            SetFirstVisible(m_firstVisible + page);
            break;
        case kSbTop:
            SetFirstVisible(0);
            break;
        case kSbBottom:
            SetFirstVisible(m_maxScroll);
            break;
        case kSbThumbTrack:
        case kSbThumbPosition: {
            // The whole range, not the message's 16 bits.
            ScrollInfo info;
            info.mask = kSifTrackPos;
            // When the position cannot be read, the grid stays where it is.
            if (GetScrollInfo(*this, kSbVert, info)) SetFirstVisible(info.trackPos);
            break;
        }
        default:
            break;
    }
}

bool CEditGridCtrl::OnMouseWheel(uint32_t, int32_t delta, Point) {
    // A positive delta scrolls up. A delta of 240 is two notches and so six single steps, each
    // clamped at the ends by SetFirstVisible.
    const int32_t notches = delta / static_cast<int32_t>(kWheelDelta);
    for (int32_t i = 0; i < std::abs(notches) * kWheelRows; ++i) {
        OnVScroll(notches > 0 ? kSbLineUp : kSbLineDown, 0);
    }
    return true;
}

bool CEditGridCtrl::OnContextMenu(WindowHandle, Point screen) {
    if (screen == Point{-1, -1}) {
        // From the keyboard: the current cell's menu, under it.
        if (!HasCurrentCell()) return true;
        // The cell must be in view, or the menu would open away from it.
        ScrollIntoView(m_current.row);
        const Rect cell = CellRect(m_current.column, m_current.row);
        Point corner{cell.left, cell.bottom};
        ClientToScreen(corner);
        ShowContextMenu(m_current, corner);
        return true;
    }
    Point client = screen;
    ScreenToClient(client);
    const Cell cell = HitTest(client);
    // The header has no column and gets no menu; below the last row the menu opens for pasting
    // alone.
    if (cell.column >= 0) ShowContextMenu(cell, screen);
    return true;
}

void CEditGridCtrl::ShowContextMenu(Cell cell, Point screen) {
    // The command arrives later through OnCommand without a place, so the cell is kept here. It
    // may differ from the current cell, which a right click does not move.
    m_menuCell = cell;
    Menu menu;
    menu.AppendItem(kCmdPaste, "Paste");
    menu.AppendSeparator();
    menu.AppendItem(kCmdInsert, "Insert");
    menu.AppendItem(kCmdDelete, "Delete");
    if (!IsClipboardTextAvailable()) menu.EnableItem(kCmdPaste, false);
    if (cell.row < 0) {
        menu.EnableItem(kCmdInsert, false);
        menu.EnableItem(kCmdDelete, false);
    }
    TrackPopupMenu(menu, kTpmLeftAlign | kTpmRightButton, screen, *this);
}

void CEditGridCtrl::PasteClipboard(Cell at) {
    if (!OpenClipboard(GetHandle())) return;
    const std::optional<std::string> text = GetClipboardText();
    // Closed before the paste, because other programs cannot open the clipboard in the meantime.
    CloseClipboard();
    if (text) PasteText(*text, at.column, at.row);
}

bool CEditGridCtrl::OnCommand(uint32_t id) {
    // These act on the cell the menu was opened for. A row of -1 makes Insert and Delete do
    // nothing, while Paste goes to the input row.
    switch (id) {
        case kCmdPaste:
            PasteClipboard(m_menuCell);
            return true;
        case kCmdInsert:
            InsertRow(m_menuCell.row);
            return true;
        case kCmdDelete:
            DeleteRow(m_menuCell.row);
            return true;
        default:
            return false;
    }
}
