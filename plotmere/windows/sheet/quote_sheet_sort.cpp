// Sorting by the header's columns and the marks that show the keys.
#include "platform/ui/gdi/system_colors.h"
#include "plotmere/core_ui/drawing/drawing_routines.h"
#include "plotmere/windows/sheet/quote_sheet_wnd.h"

using namespace platform::ui;

namespace {

// The marks' colour while the sort lock is on.
constexpr COLORREF kLockedMarkColor = 0x0000FF;

}  // namespace

void CQuoteSheetWnd::ClickSortColumn(int32_t column, bool control) {
    if (m_sortLock || !m_model.ClickSortColumn(column, control)) return;
    if (!GetSortKeys().empty()) GetMainFrameModified();
    Invalidate();
}

// Rows are sorted when the keys change, not as quotes change later.
void CQuoteSheetWnd::SortRows() {
    if (m_model.SortRows()) GetMainFrameModified();
    Invalidate();
}

void CQuoteSheetWnd::SetSortLock(bool lock) {
    m_sortLock = lock;
    Invalidate();
}

void CQuoteSheetWnd::ClearSortKeys() {
    m_model.ClearSortKeys();
    Invalidate();
}

void CQuoteSheetWnd::DrawSortMark(DeviceContext& dc, const Rect& cell, int32_t key) const {
    const CSortKey& sort = GetSortKeys()[static_cast<size_t>(key)];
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
