/*
 * Turns the scroll position, sizes and column widths into pixel rectangles, and mouse points back
 * into rows and columns. LayColumns has to run first, and again after a change to the widths,
 * hidden flags, label column or client width, because the column lookups read the edges it stored.
 * Row positions are worked out from the public measures on each call.
 */
#include "plotmere/windows/sheet/quote_sheet_layout.h"

#include <algorithm>

using platform::ui::Rect;

void CQuoteSheetLayout::LayColumns(const std::vector<int32_t>& widths,
                                   const std::vector<bool>& hidden, int32_t firstColumn) {
    m_columns.clear();
    const auto count = static_cast<int32_t>(widths.size());
    if (firstColumn < 0 || firstColumn >= count) return;
    int32_t left = GridLeft();
    // With widths 50, 80, 60, the second hidden, no labels and a client width of 100, slot 0 gets
    // 0..50 and slot 2 gets 50..110, stored in full although the client ends at 100. `hidden`
    // needs an entry for each width.
    for (int32_t slot = firstColumn; slot < count && left < clientWidth; ++slot) {
        if (hidden[static_cast<size_t>(slot)]) continue;
        const int32_t width = std::clamp(widths[static_cast<size_t>(slot)], 0, kMaxColumnWidth);
        m_columns.push_back({slot, left, left + width});
        left += width;
    }
}

int32_t CQuoteSheetLayout::ColumnsRight() const {
    return m_columns.empty() ? GridLeft() : m_columns.back().right;
}

int32_t CQuoteSheetLayout::VisibleRows() const {
    return std::max((clientHeight - HeaderBottom()) / std::max(rowHeight, 1), 0);
}

int32_t CQuoteSheetLayout::RowAt(int32_t y) const {
    if (y < HeaderBottom()) return -1;
    return firstRow + (y - HeaderBottom()) / std::max(rowHeight, 1);
}

bool CQuoteSheetLayout::IsRowShown(int32_t row) const {
    return row >= firstRow && row < rowCount && RowTop(row) < clientHeight;
}

int32_t CQuoteSheetLayout::RowsBottom() const {
    const int32_t shown = std::max(rowCount - firstRow, 0);
    // 64 bits, since 100000 rows of 30000 pixels would overflow an int32_t before the limit below
    // is applied.
    const int64_t bottom = int64_t{HeaderBottom()} + int64_t{shown} * rowHeight;
    return static_cast<int32_t>(std::min<int64_t>(bottom, std::max(clientHeight, HeaderBottom())));
}

const CQuoteSheetLayout::Column* CQuoteSheetLayout::ColumnAt(int32_t x) const& {
    for (const Column& column : m_columns) {
        if (x >= column.left && x < column.right) return &column;
    }
    return nullptr;
}

const CQuoteSheetLayout::Column* CQuoteSheetLayout::FindColumn(int32_t slot) const& {
    for (const Column& column : m_columns) {
        if (column.slot == slot) return &column;
    }
    return nullptr;
}

const CQuoteSheetLayout::Column* CQuoteSheetLayout::EdgeAt(int32_t x) const& {
    for (const Column& column : m_columns) {
        // A right edge at 50 answers to x from 46 through 53. Where two edges are so close that
        // both match, the left one is found first.
        if (x >= column.right - kQuoteSheetEdgeGrip && x < column.right + kQuoteSheetEdgeGrip)
            return &column;
    }
    return nullptr;
}

Rect CQuoteSheetLayout::CellRect(int32_t row, int32_t slot) const {
    const Column* column = FindColumn(slot);
    if (column == nullptr || row < firstRow) return {};
    const int32_t top = RowTop(row);
    if (top >= clientHeight) return {};
    return {column->left, top, column->right, top + rowHeight};
}

Rect CQuoteSheetLayout::RowRect(int32_t row) const {
    if (row < firstRow) return {};
    const int32_t top = RowTop(row);
    if (top >= clientHeight) return {};
    return {GridLeft(), top, ColumnsRight(), top + rowHeight};
}
