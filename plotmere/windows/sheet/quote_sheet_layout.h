#pragma once

#include <cstdint>
#include <vector>

#include "platform/ui/gdi/gdi_types.h"

// Where a quote sheet's parts are on screen at one moment: the label row and
// the row-number column (when labels show), the header, the rows from the
// first visible one, and the shown columns from the first visible one
// leftwards to the right edge. A value, so the sheet can hand the feed
// thread the layout it last painted.
class CQuoteSheetLayout {
public:
    // One shown column: its slot in the sheet and its left and right edges.
    struct Column {
        int32_t slot = -1;
        int32_t left = 0;
        int32_t right = 0;
    };

    // Widest a slot is laid out: a width read from a file may be anything,
    // and edges must not overflow.
    static constexpr int32_t kMaxColumnWidth = 0x7FFF;

    // The sheet's measures. Row height at least 1.
    int32_t clientWidth = 0;
    int32_t clientHeight = 0;
    int32_t labelHeight = 0;
    int32_t rowNumberWidth = 0;
    int32_t headerHeight = 0;
    int32_t rowHeight = 1;
    int32_t firstRow = 0;
    int32_t rowCount = 0;

    // Lays the slots out from `firstColumn` (width, hidden) until a column
    // starts at or right of the client's right edge; nothing for a first
    // column outside 0..count-1.
    void LayColumns(const std::vector<int32_t>& widths, const std::vector<bool>& hidden,
                    int32_t firstColumn);

    // The columns and the pointers below point into the layout: never ask a
    // temporary for them.
    const std::vector<Column>& Columns() const& { return m_columns; }
    const std::vector<Column>& Columns() const&& = delete;
    // The grid's left edge: right of the row numbers when labels show.
    int32_t GridLeft() const { return labelHeight > 0 ? rowNumberWidth : 0; }
    int32_t HeaderTop() const { return labelHeight; }
    int32_t HeaderBottom() const { return labelHeight + headerHeight; }
    // The right edge of the last shown column (the grid's left without one).
    int32_t ColumnsRight() const;
    // Rows that fit below the header, partly shown ones not counted.
    int32_t VisibleRows() const;

    int32_t RowTop(int32_t row) const { return HeaderBottom() + (row - firstRow) * rowHeight; }
    // The row under y in the data area, also past the last row; -1 above it.
    int32_t RowAt(int32_t y) const;
    // True when some of the existing row shows.
    bool IsRowShown(int32_t row) const;
    // The bottom of the last existing row's band, within the client area.
    int32_t RowsBottom() const;

    // The shown column holding x; null outside every column.
    const Column* ColumnAt(int32_t x) const&;
    const Column* ColumnAt(int32_t x) const&& = delete;
    // The shown column of a slot; null when it doesn't show.
    const Column* FindColumn(int32_t slot) const&;
    const Column* FindColumn(int32_t slot) const&& = delete;
    // The shown column whose right edge is within 4 pixels of x (the place a
    // width drag starts); null when none is.
    const Column* EdgeAt(int32_t x) const&;
    const Column* EdgeAt(int32_t x) const&& = delete;

    // A row's cell in a slot's column; empty when either doesn't show.
    platform::ui::Rect CellRect(int32_t row, int32_t slot) const;
    // A row's band from the grid's left to the last column's right edge.
    platform::ui::Rect RowRect(int32_t row) const;

    bool operator==(const CQuoteSheetLayout&) const = default;

private:
    std::vector<Column> m_columns;
};

// How near (in pixels) to an edge the mouse grabs it.
inline constexpr int32_t kQuoteSheetEdgeGrip = 4;
