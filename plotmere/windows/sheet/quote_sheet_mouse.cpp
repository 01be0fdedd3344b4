// The mouse: clicks on cells and rows (a row pressed and moved the drag
// distance drags its symbol),
// the header's height and column widths dragged at their edges, columns
// moved by dragging their header cells, double clicks, the wheel, cursors.
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/ui/window/drag_drop.h"
#include "platform/ui/window/window_input.h"
#include "plotmere/windows/quotes/column_slot.h"
#include "plotmere/windows/quotes/quote_item.h"
#include "plotmere/windows/sheet/quote_sheet_wnd.h"
#include "plotmere/windows/sheet/show_hidden_cursor.h"

using namespace platform::ui;

namespace {

// Narrowest a dragged column becomes.
constexpr int32_t kMinColumnWidth = 6;

// The band is half open: with a grip of 3, an edge at 100 takes 97 to 102.
bool NearEdge(int32_t at, int32_t edge) {
    return at >= edge - kQuoteSheetEdgeGrip && at < edge + kQuoteSheetEdgeGrip;
}

}  // namespace

void CQuoteSheetWnd::OnMouse(uint32_t message, uint32_t flags, Point point) {
    switch (message) {
        case kWmLButtonDown:
            OnLeftDown(flags, point);
            break;
        case kWmLButtonUp:
            OnLeftUp(flags, point);
            break;
        case kWmLButtonDblClk:
            OnLeftDoubleClick(point);
            break;
        case kWmMouseMove:
            OnMove(flags, point);
            break;
        default:
            CChildView::OnMouse(message, flags, point);
            break;
    }
}

// Decides what a press starts and records it in m_mouseMode, which OnMove and OnLeftUp then act
// on. The header's bottom edge is tested first, so its grip wins over the row below it and the
// column edges above it.
void CQuoteSheetWnd::OnLeftDown(uint32_t, Point point) {
    DestroyEditor();
    if (GetFocus() != GetHandle()) SetFocus(*this);
    const CQuoteSheetLayout layout = CurrentLayout();
    if (NearEdge(point.y, layout.HeaderBottom())) {
        SetCapture(*this);
        m_mouseMode = kMouseHeaderHeight;
        m_dragAnchor = point.y;
        // The size at the press is kept with the anchor, so OnMove works from the whole distance
        // and adds up no small steps.
        m_dragStart = m_headerHeight;
        SetCursor(Cursor{kIdcSizeNS});
        return;
    }
    if (point.y >= layout.HeaderBottom()) {
        PressRow(layout.RowAt(point.y), point);
        return;
    }
    if (point.y < layout.HeaderTop()) return;
    if (const CQuoteSheetLayout::Column* edge = layout.EdgeAt(point.x)) {
        m_clicked = edge->slot;
        m_mouseMode = kMouseColumnWidth;
        m_dragAnchor = point.x;
        m_dragStart = edge->right - edge->left;
        SetCapture(*this);
        SetCursor(Cursor{kIdcSizeWE});
        return;
    }
    const CQuoteSheetLayout::Column* under = layout.ColumnAt(point.x);
    // A press beside the columns leaves -1, which keeps OnMove from swapping anything.
    m_clicked = under != nullptr ? under->slot : -1;
    m_mouseMode = kMouseHeaderPress;
    SetCapture(*this);
}

int32_t CQuoteSheetWnd::ColumnAtOrCurrent(Point point) const {
    const CQuoteSheetLayout layout = CurrentLayout();
    const CQuoteSheetLayout::Column* under = layout.ColumnAt(point.x);
    return under != nullptr ? under->slot : m_currentColumn;
}

// A press on an existing row holds the mouse: released before it has gone
// the drag distance it is a click, moved that far a drag of the row's
// symbol. A drag begun at the press would end at once on the sheet for a
// click that never moved, and the charts would never hear of the row.
void CQuoteSheetWnd::PressRow(int32_t row, Point point) {
    m_clicked = row;
    m_pressedRow = row;
    // A row past the last has no symbol to drag, so the mouse is not captured; m_pressedRow stays
    // set for the end of OnLeftUp, which makes that row current.
    if (row >= GetRowCount()) return;
    m_pressPoint = point;
    m_mouseMode = kMouseRowPress;
    SetCapture(*this);
}

void CQuoteSheetWnd::ClickPressedRow() {
    const int32_t row = std::exchange(m_pressedRow, -1);
    m_mouseMode = kMouseIdle;
    ReleaseCapture();
    // The cell is the one under the press, not under the release, which may be a few pixels away
    // in another column.
    MakeCurrent(row, ColumnAtOrCurrent(m_pressPoint), true);
}

void CQuoteSheetWnd::DragPressedRow() {
    const int32_t row = std::exchange(m_pressedRow, -1);
    // Worked out before the drag, while the layout is still the one that was pressed.
    const int32_t column = ColumnAtOrCurrent(m_pressPoint);
    // The drag takes the mouse, and the button's release with it.
    m_mouseMode = kMouseRowDrag;
    // The mode is already kMouseRowDrag here, so OnCaptureChanged leaves it alone when the capture
    // goes.
    ReleaseCapture();
    const CQuoteItem* item = GetRowItem(row);
    const std::string symbol = item != nullptr ? item->GetSymbol() : std::string();
    // The handle is copied because the window may be destroyed while DoDragDrop runs; after that
    // no member may be touched, and only this local can tell.
    const WindowHandle self = GetHandle();
    const uint32_t effect =
        symbol.empty() ? kDropEffectNone : DoDragDrop(*this, symbol, kDropEffectCopy);
    if (!IsWindow(self)) return;
    m_mouseMode = kMouseIdle;
    // A drag that copied the symbol nowhere, or a row with no symbol, counts as a click on the
    // pressed cell.
    if (effect != kDropEffectCopy) MakeCurrent(row, column, true);
}

void CQuoteSheetWnd::OnLeftUp(uint32_t flags, Point point) {
    if (m_mouseMode == kMouseRowPress) {
        ClickPressedRow();
        return;
    }
    if (GetCapture() == GetHandle()) {
        // A press on a header cell that moved no column is a sort click.
        if (m_mouseMode == kMouseHeaderPress) ClickSortColumn(m_clicked, (flags & kMkControl) != 0);
        // Cleared only after the sort click above has used it.
        m_clicked = -1;
        m_mouseMode = kMouseIdle;
        ReleaseCapture();
        return;
    }
    const int32_t pressed = std::exchange(m_pressedRow, -1);
    if (m_mouseMode != kMouseIdle) return;
    const CQuoteSheetLayout layout = CurrentLayout();
    const int32_t row = layout.RowAt(point.y);
    // Reached for presses that took no capture: the release must be on the row of the press.
    // Pressed on row 12 and let go on row 13, nothing happens.
    if (row < 0 || row != pressed) return;
    const int32_t column = ColumnAtOrCurrent(point);
    if (row != m_currentRow || column != m_currentColumn) MakeCurrent(row, column, true);
}

// Losing the capture to another window drops the gesture, so later moves do not resize or swap. A
// row drag gives the capture up itself and resets its mode when it returns.
void CQuoteSheetWnd::OnCaptureChanged(WindowHandle newHolder) {
    if (newHolder == GetHandle()) return;
    if (m_mouseMode == kMouseRowDrag) return;
    m_mouseMode = kMouseIdle;
}

void CQuoteSheetWnd::OnLeftDoubleClick(Point point) {
    const CQuoteSheetLayout layout = CurrentLayout();
    if (point.y < layout.HeaderBottom()) return;
    // Tested before the cell, so a double click at a hidden column's edge shows that column
    // instead of opening the editor, at the height of any row.
    const int32_t hidden = HiddenEdgeAt(layout, point.x);
    if (hidden >= 0) {
        ShowHiddenColumn(hidden);
        return;
    }
    const CQuoteSheetLayout::Column* under = layout.ColumnAt(point.x);
    if (under == nullptr) return;
    MakeCurrent(layout.RowAt(point.y), under->slot, false);
    BeginEdit(0);
}

void CQuoteSheetWnd::OnMove(uint32_t flags, Point point) {
    if (GetCapture() != GetHandle()) {
        ShowCursorAt(point);
        return;
    }
    // The moved bit is masked off so that a header drag that has already swapped once can go on to
    // further columns.
    switch (m_mouseMode & ~kMouseMoved) {
        case kMouseRowPress:
            if ((flags & kMkLButton) != 0 && IsPastDragDistance(m_pressPoint, point)) {
                DragPressedRow();
            }
            return;
        case kMouseHeaderPress: {
            const CQuoteSheetLayout layout = CurrentLayout();
            const CQuoteSheetLayout::Column* under = layout.ColumnAt(point.x);
            if (under == nullptr || m_clicked < 0 || under->slot == m_clicked) return;
            const int32_t to = under->slot;
            // The two slots trade places and those between stay: a fast drag from slot 2 straight
            // to slot 4 leaves slot 3 where it was.
            m_model.SwapColumns(m_clicked, to);
            // The current cell stays with its column: in that swap a current column of 2 becomes
            // 4, and 4 becomes 2.
            if (m_currentColumn == m_clicked) {
                m_currentColumn = to;
            } else if (m_currentColumn == to) {
                m_currentColumn = m_clicked;
            }
            // The dragged column now lives in the new slot, so the next swap must start from
            // there.
            m_clicked = to;
            // With this bit set the mode no longer equals kMouseHeaderPress, so the release does
            // not sort.
            m_mouseMode |= kMouseMoved;
            // Sort keys hold slot numbers that the swap made stale; they are found again by column
            // object, or the header would draw its sort marks on the wrong columns.
            m_model.FollowSortColumns();
            GetMainFrameModified();
            Invalidate();
            return;
        }
        case kMouseHeaderHeight: {
            const int32_t height = m_dragStart + point.y - m_dragAnchor;
            // A height too small is ignored rather than clamped, so the last accepted one stays.
            // From a start of 40 pressed at y 58, moving to y 63 gives 45, which passes if rows
            // are at most 41 high.
            if (height < m_rowHeight + 4) return;
            m_headerHeight = height;
            // The header takes its height from the rows, so the count of visible rows changes with
            // it.
            m_visibleRows = CurrentLayout().VisibleRows();
            Invalidate();
            return;
        }
        case kMouseColumnWidth: {
            const int32_t width = m_dragStart + point.x - m_dragAnchor;
            CColumnSlot* slot = GetColumnSlot(m_clicked);
            // The slot is looked up on each move and may be gone. A start of 50 dragged 45 to the
            // left gives 5, below the minimum of 6, and is dropped.
            if (slot == nullptr || width < kMinColumnWidth) return;
            slot->SetWidth(width);
            Invalidate();
            return;
        }
        default:
            return;
    }
}

// Returns the slot left of the hidden column, not the hidden one: with slot 3 hidden, the edge of
// slot 2 gives 2. It is -1 when no edge is near or the next column is shown.
int32_t CQuoteSheetWnd::HiddenEdgeAt(const CQuoteSheetLayout& layout, int32_t x) const {
    const CQuoteSheetLayout::Column* edge = layout.EdgeAt(x);
    return edge != nullptr && IsColumnHidden(edge->slot + 1) ? edge->slot : -1;
}

// Tests the header's bottom edge first, as OnLeftDown does, so the cursor foretells what a press
// there would start.
void CQuoteSheetWnd::ShowCursorAt(Point point) {
    const CQuoteSheetLayout layout = CurrentLayout();
    if (NearEdge(point.y, layout.HeaderBottom())) {
        SetCursor(Cursor{kIdcSizeNS});
        return;
    }
    if (point.y < layout.HeaderTop()) return;
    if (HiddenEdgeAt(layout, point.x) >= 0) {
        SetCursor(Cursor{kIdcSizeWE, &ShowHiddenColumnCursor()});
        return;
    }
    // Plain column edges count only within the header, since a press lower down goes to a row.
    if (point.y < layout.HeaderBottom() && layout.EdgeAt(point.x) != nullptr)
        SetCursor(Cursor{kIdcSizeWE});
}

bool CQuoteSheetWnd::OnMouseWheel(uint32_t, int32_t delta, Point) {
    DestroyEditor();
    // A positive delta moves towards the first row: two notches up from row 10 give row 8, one
    // notch down gives 11. The cast keeps the division signed for negative deltas.
    SetFirstVisibleRow(m_firstRow - delta / static_cast<int32_t>(kWheelDelta));
    return true;
}
