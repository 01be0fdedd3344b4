// Sorting by the header's columns and the marks that show the keys.
#include <algorithm>

#include "platform/ui/gdi/system_colors.h"
#include "plotmere/core_ui/drawing/drawing_routines.h"
#include "plotmere/windows/quotes/column_slot.h"
#include "plotmere/windows/sheet/quote_sheet_wnd.h"

using namespace platform::ui;

namespace {

// The marks' colour while the sort lock is on.
constexpr COLORREF kLockedMarkColor = 0x0000FF;

}  // namespace

void CQuoteSheetWnd::ClickSortColumn(int32_t column, bool control) {
    const CColumnSlot* slot = GetColumnSlot(column);
    if (m_sortLock || slot == nullptr || slot->GetColumn() == nullptr) return;
    FollowSortColumns();
    ChangeSortKeys(m_sortKeys, column, *slot->GetColumn(), control);
    SortRows();
}

void CQuoteSheetWnd::SortRows() {
    FollowSortColumns();
    if (!m_sortKeys.empty()) {
        {
            std::lock_guard guard(m_lock);
            SortRowsByKeys(m_rows, m_sortKeys);
            RowsReordered();
        }
        GetMainFrameModified();
    }
    Invalidate();
}

void CQuoteSheetWnd::SetSortLock(bool lock) {
    m_sortLock = lock;
    Invalidate();
}

void CQuoteSheetWnd::ClearSortKeys() {
    m_sortKeys.clear();
    Invalidate();
}

// A column object is found by its address only while it is in a slot, so a
// key never reaches a column that was freed.
void CQuoteSheetWnd::FollowSortColumns() {
    std::erase_if(m_sortKeys, [this](CSortKey& key) {
        for (int32_t column = 0; column < GetColumnCount(); ++column) {
            if (m_columns[static_cast<size_t>(column)]->GetColumn() != key.object) continue;
            key.column = column;
            return false;
        }
        return true;
    });
}

void CQuoteSheetWnd::DrawSortMark(DeviceContext& dc, const Rect& cell, int32_t key) const {
    const CSortKey& sort = m_sortKeys[static_cast<size_t>(key)];
    const int32_t height = m_rowHeight;
    const Pen previous =
        dc.SelectPen(Pen{kPsSolid, 1, m_sortLock ? kLockedMarkColor : GetSysColor(kColorBtnText)});
    const int32_t tip = cell.right - height / 2 - 2;
    if (sort.ascending != 0) {
        DrawTriangleUp(dc, tip, cell.top + height / 4, height / 2);
    } else {
        DrawTriangleDown(dc, tip, cell.top + height - height / 4, height / 2);
    }
    // Keys after the first show their place: k + 1 short double lines.
    const int32_t y = cell.bottom - 4;
    for (int32_t line = 0; key > 0 && line <= key; ++line) {
        const int32_t right = cell.right - 4 - 4 * line;
        for (const int32_t row : {y - 1, y}) {
            dc.MoveTo(right - 2, row);
            dc.LineTo(right, row);
        }
    }
    dc.SelectPen(previous);
}
