// The keys, the current cell, editing in place, scrolling and the row and
// column commands.
#include <algorithm>

#include "platform/ui/window/scroll_bars.h"
#include "platform/ui/window/window_input.h"
#include "plotmere/dialogs/controls/cell_edit.h"
#include "plotmere/windows/market_services.h"
#include "plotmere/windows/quotes/column_slot.h"
#include "plotmere/windows/quotes/quote_field_table.h"
#include "plotmere/windows/quotes/quote_item.h"
#include "plotmere/windows/quotes/user_column.h"
#include "plotmere/windows/sheet/quote_sheet_commands.h"
#include "plotmere/windows/sheet/quote_sheet_wnd.h"

using namespace platform::ui;

namespace {

// Drives the current cell and the visible part of the sheet from keys, scroll bars and menu
// commands. Keys and scrolling first end an open editor, then change m_currentRow and
// m_currentColumn through MakeCurrent, or m_firstRow and m_firstColumn through the SetFirstVisible
// methods. BeginEdit opens an editor over the current cell, and OnEditDone receives its text,
// stores it and moves to the neighbouring row. OnCommand offers an id to the specialised handlers
// before its own, which work on m_clicked, the row or column chosen when the context menu opened.
constexpr int32_t kKeyEscape = 27;
constexpr uint32_t kFirstPrintable = 33;
constexpr uint32_t kLastPrintable = 126;

// An edit ended with one of these moves up a row; with any other key, down.
bool EndsUpwards(int32_t key) {
    return key == static_cast<int32_t>(kVkPrior) || key == static_cast<int32_t>(kVkLeft) ||
           key == static_cast<int32_t>(kVkUp);
}

// Ties a menu command to the column type and title it creates.
struct PositionColumnCommand {
    uint32_t command;
    int32_t typeId;
    const char* title;
};

constexpr PositionColumnCommand kPositionColumns[] = {
    {quote_sheet_commands::kPositionSize, 5, "Size"},
    {quote_sheet_commands::kPositionEntry, 6, "Entry"},
    {quote_sheet_commands::kPositionProfit, 7, "Profit"},
    {quote_sheet_commands::kPositionPercentProfit, 12, "% Profit"},
};

}  // namespace

// Makes a cell current and scrolls no more than needed to show it. The row may be one past the
// last, where a new symbol can be typed. With notify set, the row's symbol also becomes the
// application's current symbol; the calls in this file pass false, so moving by key or ending an
// edit does not do that.
void CQuoteSheetWnd::MakeCurrent(int32_t row, int32_t column, bool notify) {
    const bool rowChanged = row != m_currentRow;
    const bool columnChanged = column != m_currentColumn;
    m_currentRow = row;
    m_currentColumn = column;
    if (columnChanged && GetColumnSlot(column) != nullptr) ScrollColumnIntoView(column);
    if (rowChanged && row >= 0) {
        // At least 1, so the scrolling below still works when no full row fits the window.
        const int32_t shown = std::max(m_visibleRows, 1);
        if (row < m_firstRow) {
            m_firstRow = row;
        } else if (row >= m_firstRow + shown) {
            // Makes the row the last visible one: with 10 visible rows, moving to row 12 gives 12
            // - 10 + 1 = 3, so rows 3 to 12 show.
            m_firstRow = row - shown + 1;
        }
    }
    UpdateScrollBars();
    Invalidate();
    // The row past the end has no item, so it must be ruled out before GetRowItem is used.
    if (!notify || row < 0 || row >= GetRowCount()) return;
    const std::string& symbol = GetRowItem(row)->GetSymbol();
    if (!symbol.empty() && GetMarketServices().setCurrentSymbol)
        GetMarketServices().setCurrentSymbol(symbol);
}

void CQuoteSheetWnd::ScrollColumnIntoView(int32_t column) {
    if (GetColumnSlot(column) == nullptr || IsColumnHidden(column)) return;
    // A column to the left of the view simply becomes the first one.
    if (m_firstColumn < 0 || column < m_firstColumn) {
        m_firstColumn = column;
        return;
    }
    // For a column to the right, the first column moves on one shown column at a time until the
    // wanted one fits. The layout depends on m_firstColumn, so it is computed again on each pass.
    // A column wider than the window ends up first itself, which stops the loop.
    while (m_firstColumn != column) {
        const CQuoteSheetLayout layout = CurrentLayout();
        const CQuoteSheetLayout::Column* shown = layout.FindColumn(column);
        if (shown != nullptr && shown->right <= layout.clientWidth) return;
        const int32_t next = m_model.NextShownColumn(m_firstColumn, 1);
        if (next < 0) return;
        m_firstColumn = next;
    }
}

void CQuoteSheetWnd::SetFirstVisibleRow(int32_t row) {
    m_firstRow = row;
    UpdateScrollBars();
    Invalidate();
}

void CQuoteSheetWnd::SetFirstVisibleColumn(int32_t column) {
    // Callers pass on what NextShownColumn gives without a check; its negative result at either
    // end has no slot, so the view stays put.
    if (GetColumnSlot(column) == nullptr || IsColumnHidden(column)) return;
    m_firstColumn = column;
    UpdateScrollBars();
    Invalidate();
}

void CQuoteSheetWnd::MoveCurrentColumn(int32_t step) {
    // Without a current column, either direction starts at the first visible one.
    const int32_t next =
        m_currentColumn < 0 ? m_firstColumn : m_model.NextShownColumn(m_currentColumn, step);
    if (next >= 0) MakeCurrent(m_currentRow, next, false);
}

void CQuoteSheetWnd::OnKeyDown(uint32_t virtualKey, uint32_t repeat) {
    DestroyEditor();
    const bool control = GetKeyState(kVkControl) < 0;
    switch (virtualKey) {
        case kVkReturn:
            // 0 stands for no typed character: the editor opens on the existing text.
            BeginEdit(0);
            return;
        case kVkEscape:
            return;
        // Page Up and Page Down move the view by a single row and leave the current cell alone.
        case kVkPrior:
            SetFirstVisibleRow(m_firstRow - 1);
            return;
        case kVkNext:
            SetFirstVisibleRow(m_firstRow + 1);
            return;
        case kVkEnd:
            // Puts the last row at the bottom of the view: 100 rows with 20 visible gives first
            // row 80.
            SetFirstVisibleRow(GetRowCount() - std::max(m_visibleRows, 1));
            return;
        case kVkHome:
            SetFirstVisibleRow(0);
            return;
        case kVkLeft:
        case kVkRight: {
            const int32_t step = virtualKey == kVkLeft ? -1 : 1;
            // With Ctrl the view scrolls by a column and the current cell stays; without it the
            // cell moves.
            if (control) {
                SetFirstVisibleColumn(m_model.NextShownColumn(m_firstColumn, step));
            } else {
                MoveCurrentColumn(step);
            }
            return;
        }
        case kVkUp:
            if (m_currentRow < 0) {
                MakeCurrent(m_firstRow, m_currentColumn, false);
            } else if (m_currentRow > 0) {
                MakeCurrent(m_currentRow - 1, m_currentColumn, false);
            }
            return;
        case kVkDown:
            if (m_currentRow < 0) {
                MakeCurrent(m_firstRow, m_currentColumn, false);
            } else if (m_currentRow < GetRowCount()) {
                MakeCurrent(m_currentRow + 1, m_currentColumn, false);
            }
            return;
        case kVkInsert:
            InsertEmptyRow(m_currentRow);
            return;
        case kVkDelete:
            DeleteRow(m_currentRow);
            return;
        default:
            CChildView::OnKeyDown(virtualKey, repeat);
            return;
    }
}

// The character of a key whose key-down opened the editor comes here too:
// it belongs to that editor's opening. Esc does nothing on the sheet.
void CQuoteSheetWnd::OnChar(uint32_t character, uint32_t) {
    if (GetEditor() != kNoWindow || character == static_cast<uint32_t>(kKeyEscape)) return;
    BeginEdit(character);
}

// The editor window can be gone while m_editor still has its handle, so the handle is checked on
// each use.
WindowHandle CQuoteSheetWnd::GetEditor() const {
    return IsWindow(m_editor) ? m_editor : kNoWindow;
}

// Taking the focus from the editor ends it, with its notice.
void CQuoteSheetWnd::DestroyEditor() {
    if (Window* editor = Window::FromHandle(GetEditor())) editor->DestroyWindow();
    m_editor = kNoWindow;
}

// Opens the editor over the current cell, or over the first visible row or column where none is
// current. A text column's cell edits its own text; any other cell edits the row's symbol, in
// upper case. The key is the typed character, or 0 for Enter. Nothing opens over a hidden column
// or a cell outside the view.
void CQuoteSheetWnd::BeginEdit(uint32_t key) {
    if (GetEditor() != kNoWindow) return;
    const int32_t row = m_currentRow >= 0 ? m_currentRow : m_firstRow;
    const int32_t column = m_currentColumn >= 0 ? m_currentColumn : m_firstColumn;
    if (GetColumnSlot(column) == nullptr || IsColumnHidden(column)) return;
    if (row != m_currentRow || column != m_currentColumn) MakeCurrent(row, column, false);
    // MakeCurrent scrolls only when the column changes, so a current cell that was scrolled out of
    // view is brought back here, before its rectangle is taken.
    ScrollColumnIntoView(column);
    const Rect cell = CurrentLayout().CellRect(row, column);
    if (cell.IsEmpty()) return;

    const CQuoteItem* item = GetRowItem(row);
    const CQuoteColumn* shown = GetColumnSlot(column)->GetColumn();
    std::string text;
    // -1 tells OnEditDone that the text is a symbol; a column number means that column's own text.
    int32_t first = -1;
    bool upperCase = true;
    // The row below the last has no item to hold a text, so there even a text column's cell edits
    // the symbol.
    if (shown != nullptr && shown->GetTypeId() == kUserColumnType && item != nullptr) {
        shown->GetText(*item, text);
        first = column;
        upperCase = false;
    } else if (key == 0 || (key >= kFirstPrintable && key <= kLastPrintable)) {
        if (item != nullptr) text = item->GetSymbol();
    } else {
        return;
    }
    // The edit can end while Create is still running. OnEditDone then raises the counter, and the
    // handle of the finished editor is not stored.
    const uint64_t finished = m_editsFinished;
    const WindowHandle opened =
        CCellEdit::Create(*this, cell, kEditorId, first, row, text, key, upperCase);
    if (m_editsFinished == finished) m_editor = opened;
}

// Stores the text unless the edit ended with Esc or without a key, then moves the current cell up
// or down within its column. done.second is the row, and done.first the text column or -1 for the
// symbol.
void CQuoteSheetWnd::OnEditDone(const CCellEditDone& done) {
    m_editor = kNoWindow;
    // Raised before any return, since BeginEdit relies on it to see that the edit is over.
    ++m_editsFinished;
    // While the sheet is closing, the text is dropped and no cell is made current.
    if (m_closing) return;
    const int32_t key = done.endKey;
    if (key != 0 && key != kKeyEscape && done.second >= 0) {
        if (done.first < 0) {
            SetRowSymbol(done.text.c_str(), done.second);
        } else if (CColumnSlot* slot = GetColumnSlot(done.first)) {
            auto* user = dynamic_cast<CQuoteColumnUser*>(slot->GetColumn());
            const CQuoteItem* item = GetRowItem(done.second);
            // Row and column are looked up again by number, and the text is dropped if either no
            // longer fits.
            if (user != nullptr && item != nullptr) {
                {
                    // Locked only around the change of text; the inner block ends the lock before
                    // GetMainFrameModified is called.
                    std::lock_guard guard(GetLock());
                    user->SetText(*item, done.text);
                }
                GetMainFrameModified();
            }
        }
    }
    int32_t row = m_currentRow;
    if (!EndsUpwards(key)) {
        // Row 0 stays current when the edit ends upwards.
        ++row;
    } else if (row > 0) {
        --row;
    }
    MakeCurrent(row, m_currentColumn, false);
}

void CQuoteSheetWnd::OnVScroll(uint32_t code, int32_t) {
    DestroyEditor();
    switch (code) {
        // A click beside the thumb scrolls by one row, the same as the arrow.
        case kSbLineUp:
        case kSbPageUp:
            SetFirstVisibleRow(m_firstRow - 1);
            break;
        case kSbLineDown:
        case kSbPageDown:
            SetFirstVisibleRow(m_firstRow + 1);
            break;
        case kSbThumbTrack:
        case kSbThumbPosition: {
            // The whole range, not the message's 16 bits.
            ScrollInfo info;
            info.mask = kSifTrackPos;
            if (GetScrollInfo(*this, kSbVert, info)) SetFirstVisibleRow(info.trackPos);
            break;
        }
        case kSbTop:
            SetFirstVisibleRow(0);
            break;
        case kSbBottom:
            // Unlike the End key, this puts the last row at the top of the view.
            SetFirstVisibleRow(GetRowCount() - 1);
            break;
        default:
            break;
    }
}

void CQuoteSheetWnd::OnHScroll(uint32_t code, int32_t) {
    DestroyEditor();
    switch (code) {
        case kSbLineUp:
        case kSbPageUp:
            SetFirstVisibleColumn(m_model.NextShownColumn(m_firstColumn, -1));
            break;
        case kSbLineDown:
        case kSbPageDown:
            SetFirstVisibleColumn(m_model.NextShownColumn(m_firstColumn, 1));
            break;
        case kSbThumbTrack:
        case kSbThumbPosition: {
            ScrollInfo info;
            info.mask = kSifTrackPos;
            if (GetScrollInfo(*this, kSbHorz, info))
                SetFirstVisibleColumn(m_model.ShownColumn(info.trackPos));
            break;
        }
        case kSbTop:
            SetFirstVisibleColumn(m_model.ShownColumn(0));
            break;
        case kSbBottom:
            // The index of the slot past the end equals the number of shown columns, so one less
            // is the last of them.
            SetFirstVisibleColumn(m_model.ShownColumn(m_model.ShownIndexOf(GetColumnCount()) - 1));
            break;
        default:
            break;
    }
}

bool CQuoteSheetWnd::OnCommand(uint32_t id) {
    namespace cmd = quote_sheet_commands;
    // The first handler that returns true ends the search. An id none of them knows goes on to the
    // field, position, row and column commands below, and finally to CChildView.
    if (OnSheetCommand(id) || OnColumnCommand(id) || OnLayoutCommand(id) ||
        OnSettingsCommand(id))
        return true;
    // A column slot after a click on the header and a row after a click on the rows; -1 if the
    // click met neither.
    const int32_t clicked = m_clicked;
    // This check also keeps the table index in bounds: ids 34898 to 34926 give rows 0 to 28, so
    // 34900 is row 2. The table's order must therefore match the ids.
    if (id >= cmd::kFirstFieldColumn && id <= cmd::kLastFieldColumn) {
        const QuoteFieldInfo& field = QuoteFieldTable()[id - cmd::kFirstFieldColumn];
        ReplaceOrAppendColumn(clicked, field.kind, field.title, field.fieldId, kDefaultColumnWidth);
        return true;
    }
    for (const PositionColumnCommand& position : kPositionColumns) {
        if (id != position.command) continue;
        // Position columns carry no feed field, so 0 is passed where a field column passes its
        // fieldId.
        ReplaceOrAppendColumn(clicked, position.typeId, position.title, 0, kDefaultColumnWidth);
        return true;
    }
    switch (id) {
        case cmd::kInsertEmptyRow:
            InsertEmptyRow(clicked);
            return true;
        case cmd::kDeleteRow:
            DeleteRow(clicked);
            return true;
        case cmd::kClearRow:
            ClearRow(clicked);
            return true;
        case cmd::kClearAllRows:
            ClearAllRows();
            return true;
        case cmd::kInsertEmptyColumn:
            InsertEmptyColumn(clicked);
            return true;
        case cmd::kDeleteColumn:
            DeleteColumn(clicked);
            return true;
        case cmd::kClearColumn:
            ClearColumn(clicked);
            return true;
        case cmd::kHideColumn:
            HideColumn(clicked);
            return true;
        case cmd::kShowHiddenColumn:
            ShowHiddenColumn(clicked);
            return true;
        case cmd::kShowAllHiddenColumns:
            ShowAllHiddenColumns();
            return true;
        case cmd::kColumnProperties:
            EditColumnProperties(clicked);
            return true;
        default:
            return CChildView::OnCommand(id);
    }
}
