// Painting: the label row and row numbers, the rows, the current cell and
// the header. Only the parts meeting the paint region are drawn: a frame of
// live ticks repaints the cells that changed, not the rows between them.
#include <algorithm>
#include <string>

#include "platform/ui/gdi/draw_text.h"
#include "platform/ui/gdi/frame_control.h"
#include "platform/ui/gdi/system_colors.h"
#include "plotmere/core/format/column_letters.h"
#include "plotmere/dialogs/controls/owner_draw.h"
#include "plotmere/windows/quotes/column_slot.h"
#include "plotmere/windows/quotes/quote_column.h"
#include "plotmere/windows/quotes/quote_item.h"
#include "plotmere/windows/sheet/quote_sheet_wnd.h"

using namespace platform::ui;

namespace {

constexpr COLORREF kFocusText = 0x808080;
constexpr COLORREF kFocusBack = 0xC0C0C0;
constexpr int32_t kNoColor = -1;

void PushButton(DeviceContext& dc, const Rect& rect, bool pushed = false) {
    if (rect.IsEmpty() || !dc.RectVisible(rect)) return;
    DrawFrameControl(dc, rect, kDfcButton, kDfcsButtonPush | (pushed ? kDfcsPushed : 0));
}

void HorizontalLine(DeviceContext& dc, int32_t left, int32_t right, int32_t y) {
    dc.MoveTo(left, y);
    dc.LineTo(right, y);
}

void VerticalLine(DeviceContext& dc, int32_t x, int32_t top, int32_t bottom) {
    dc.MoveTo(x, top);
    dc.LineTo(x, bottom);
}

}  // namespace

// The layout painted is the one the feed's thread repaints changed cells in.
void CQuoteSheetWnd::Draw(DeviceContext& dc) {
    const CQuoteSheetLayout layout = CurrentLayout();
    {
        std::lock_guard guard(GetLock());
        m_paintedLayout = layout;
    }
    dc.SelectPen(Pen{kPsSolid, 1, m_colors.grid});
    dc.SelectFont(m_font);
    if (m_displayLabels) DrawLabels(dc, layout);
    DrawRows(dc, layout);
    DrawCurrentCell(dc, layout);
    DrawHeader(dc, layout);
}

void CQuoteSheetWnd::DrawLabels(DeviceContext& dc, const CQuoteSheetLayout& layout) {
    const int32_t labels = layout.labelHeight;
    const int32_t numbers = layout.rowNumberWidth;
    dc.SetBkMode(kTransparent);
    dc.SetTextColor(GetSysColor(kColorBtnText));
    PushButton(dc, {0, 0, numbers, layout.HeaderBottom()});
    dc.SetTextAlign(kTaCenter | kTaTop);
    std::string letters;
    for (const CQuoteSheetLayout::Column& column : layout.Columns()) {
        const Rect button{column.left, 0, column.right, labels};
        if (!dc.RectVisible(button)) continue;
        PushButton(dc, button);
        ColumnLetters(column.slot, letters);
        dc.TextOut((column.left + column.right) / 2, 2, letters);
    }
    dc.SetTextAlign(kTaLeft | kTaTop);
    PushButton(dc, {layout.ColumnsRight(), 0, layout.clientWidth, labels}, true);
    const int32_t last = std::min(layout.rowCount, layout.firstRow + layout.VisibleRows() + 1);
    for (int32_t row = layout.firstRow; row < last; ++row) {
        const int32_t top = layout.RowTop(row);
        Rect button{0, top, numbers, top + layout.rowHeight};
        if (!dc.RectVisible(button)) continue;
        PushButton(dc, button);
        DrawText(dc, std::to_string(row + 1), button, kDtCenter | kDtVCenter | kDtSingleLine);
    }
}

void CQuoteSheetWnd::DrawRows(DeviceContext& dc, const CQuoteSheetLayout& layout) {
    const Rect clip = dc.GetClipBox();
    const int32_t bottom = std::min(layout.clientHeight, clip.bottom);
    const int32_t right = layout.ColumnsRight();
    const int32_t height = layout.rowHeight;
    int32_t row = layout.firstRow;
    if (clip.top > layout.HeaderBottom()) row += (clip.top - layout.HeaderBottom()) / height;
    dc.SetBkMode(kOpaque);
    // Asked once, then a row at a time: the cells meet only the pieces of their own row.
    const Region paint = dc.GetPaintRegion();
    for (; row < layout.rowCount && layout.RowTop(row) < bottom; ++row) {
        const int32_t top = layout.RowTop(row);
        const Region band =
            paint.Intersect({layout.GridLeft(), top, layout.clientWidth, top + height});
        if (band.IsEmpty()) continue;
        const COLORREF back = RowBack(row);
        // The grid line under the row, across the cells drawn: the columns
        // lie side by side, so the paint region has no other pixel of it.
        int32_t lineLeft = right;
        int32_t lineRight = layout.GridLeft();
        {
            std::lock_guard guard(GetLock());
            CQuoteItem& item = *GetRowItem(row);
            const feed::QuoteLock quoteLock(item.GetQuoteHandle());
            for (const CQuoteSheetLayout::Column& column : layout.Columns()) {
                if (!band.Intersects({column.left, top, column.right, top + height})) continue;
                // The cell's last column and row of pixels are the grid's.
                const Rect cell{column.left, top, column.right - 1, top + height - 1};
                DrawCell(dc, cell, column.slot, item, back, m_spaceWidth);
                lineLeft = std::min(lineLeft, column.left);
                lineRight = std::max(lineRight, column.right);
            }
        }
        const Rect pastColumns{right, top, layout.clientWidth, top + height};
        if (band.Intersects(pastColumns)) dc.FillSolidRect(pastColumns, m_colors.empty);
        // Only where the region holds the line's row: a frame of scattered
        // cells leaves the cells between them alone.
        const int32_t lineRow = top + height - 1;
        const Region line = band.Intersect({lineLeft, lineRow, lineRight, lineRow + 1});
        for (const Rect& piece : line.Rects()) HorizontalLine(dc, piece.left, piece.right, lineRow);
    }
    const int32_t afterRows = std::max(layout.RowTop(layout.rowCount), layout.HeaderBottom());
    const Rect pastRows{0, afterRows, layout.clientWidth, layout.clientHeight};
    if (afterRows < layout.clientHeight && dc.RectVisible(pastRows))
        dc.FillSolidRect(pastRows, m_colors.empty);
}

COLORREF CQuoteSheetWnd::RowBack(int32_t row) const {
    const int32_t every = m_colors.alternateEvery;
    return every > 0 && (row / every) % 2 == 1 ? m_colors.alternateBack : m_colors.back;
}

void CQuoteSheetWnd::DrawCell(DeviceContext& dc, const Rect& cell, int32_t slot,
                              const CQuoteItem& item, COLORREF rowBack, int32_t space) {
    CQuoteColumn* column = GetColumnSlot(slot)->GetColumn();
    if (column == nullptr) {
        dc.FillSolidRect(cell, m_colors.empty);
        return;
    }
    if (column->GetFlagB() != 0) {
        column->DrawCell(dc, cell, item);
        return;
    }
    std::string text;
    if (column->GetText(item, text) == 0 || text.empty()) {
        dc.FillSolidRect(cell, m_colors.empty);
        return;
    }
    int32_t textColor = kNoColor;
    int32_t cellColor = kNoColor;
    column->GetCellColors(item, textColor, cellColor);
    // A condition's colours win over the change colours.
    if (cellColor == kNoColor) {
        if (item.IsFlashing(slot)) {
            cellColor = static_cast<int32_t>(m_colors.changeBack);
            textColor = static_cast<int32_t>(m_colors.changeText);
        } else {
            cellColor = static_cast<int32_t>(rowBack);
        }
    }
    if (textColor == kNoColor) textColor = static_cast<int32_t>(m_colors.text);
    dc.SetBkColor(static_cast<COLORREF>(cellColor));
    dc.SetTextColor(static_cast<COLORREF>(textColor));
    int32_t x = cell.left + space;
    uint32_t align = kTaLeft;
    if (column->GetAlignment() == kAlignRight) {
        x = cell.right - space;
        align = kTaRight;
    } else if (column->GetAlignment() == kAlignCenter) {
        x = (cell.left + cell.right) / 2;
        align = kTaCenter;
    }
    dc.SetTextAlign(align | kTaTop);
    dc.ExtTextOut(x, cell.top, kEtoOpaque | kEtoClipped, cell, text);
    dc.SetTextAlign(kTaLeft | kTaTop);
}

void CQuoteSheetWnd::DrawCurrentCell(DeviceContext& dc, const CQuoteSheetLayout& layout) {
    if (m_currentRow < layout.firstRow || layout.RowTop(m_currentRow) >= layout.clientHeight)
        return;
    // The marks invert what lies under them: outside the paint region that
    // is not this paint's, and never shown.
    if (!dc.RectVisible(layout.RowRect(m_currentRow))) return;
    dc.SetTextColor(kFocusText);
    dc.SetBkColor(kFocusBack);
    dialogs::DrawFocusRect(dc, layout.RowRect(m_currentRow));
    const Rect cell = layout.CellRect(m_currentRow, m_currentColumn);
    if (cell.IsEmpty()) return;
    dialogs::DrawFocusRect(dc, {cell.left + 1, cell.top + 1, cell.right - 1, cell.bottom - 1});
}

void CQuoteSheetWnd::DrawHeader(DeviceContext& dc, const CQuoteSheetLayout& layout) {
    const int32_t top = layout.HeaderTop();
    const int32_t bottom = layout.HeaderBottom();
    const int32_t rowsBottom = layout.RowsBottom();
    dc.SetBkMode(kTransparent);
    dc.SetTextColor(GetSysColor(kColorBtnText));
    for (const CQuoteSheetLayout::Column& column : layout.Columns()) {
        const Rect cell{column.left, top, column.right, bottom};
        if (dc.RectVisible(cell)) DrawHeaderCell(dc, cell, column.slot);
    }
    // The grid lines down the columns, only over the pieces of the region
    // they cross, not down every row between them: the pieces are visited
    // once, not once for each column.
    const Region paint = dc.GetPaintRegion();
    const Rect grid{paint.Bounds().left, bottom, paint.Bounds().right, rowsBottom};
    const Region rows = paint.Intersect(grid);
    for (const Rect& piece : rows.Rects()) {
        for (const CQuoteSheetLayout::Column& column : layout.Columns()) {
            const int32_t x = column.right - 1;
            if (x >= piece.left && x < piece.right) VerticalLine(dc, x, piece.top, piece.bottom);
        }
    }
    PushButton(dc, {layout.ColumnsRight(), top, layout.clientWidth, bottom}, true);
}

void CQuoteSheetWnd::DrawHeaderCell(DeviceContext& dc, const Rect& cell, int32_t slot) {
    PushButton(dc, cell);
    for (size_t key = 0; key < GetSortKeys().size(); ++key) {
        if (GetSortKeys()[key].column == slot) DrawSortMark(dc, cell, static_cast<int32_t>(key));
    }
    if (const CQuoteColumn* shown = GetColumnSlot(slot)->GetColumn()) {
        Rect text{cell.left + 2, cell.top + 2, cell.right - 2, cell.bottom - 2};
        DrawText(dc, shown->GetTitle(), text, kDtCenter | kDtWordBreak);
    }
}
