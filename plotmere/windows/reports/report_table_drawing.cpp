/*
 * Paints a report's title band and its rows from a list model and a set of column spans. The
 * caller supplies the geometry and calls DrawReportRow once per row, with ReportRowBack giving the
 * alternating background. Break rows branch off to DrawBreakRow, which lets a text spread over
 * several columns; data rows are painted cell by cell. Backgrounds are filled before the text,
 * which would otherwise be covered.
 */
#include "plotmere/windows/reports/report_table_drawing.h"

#include "platform/ui/gdi/draw_text.h"
#include "plotmere/core/format/number_parse.h"
#include "plotmere/windows/lists/list_model.h"

using namespace platform::ui;

namespace {

constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBreakBack = 0x404040;

// Such a cell shows no text of its own in a break row and gives its room to the text on its left.
bool RunsOver(const std::string& cell) {
    return cell.empty() || cell.front() == '\\';
}

void CellText(DeviceContext& dc, const std::string& text, Rect rect, uint32_t align) {
    // Without kDtNoPrefix an "&" in a cell would be taken as a mnemonic mark and not be shown.
    DrawText(dc, text, rect, align | kDtSingleLine | kDtNoPrefix);
}

void DrawBreakRow(DeviceContext& dc, const CListRow& row,
                  const std::vector<ReportColumnSpan>& columns, int32_t top, int32_t right,
                  const ReportRowMetrics& metrics) {
    const int32_t left = columns.empty() ? 0 : columns.front().left;
    dc.FillSolidRect({left, top, right, top + metrics.height}, kBreakBack);
    dc.SetTextColor(kWhite);
    for (size_t i = 0; i < columns.size(); ++i) {
        const size_t column = columns[i].column;
        if (column >= row.cells.size() || RunsOver(row.cells[column])) continue;
        size_t end = i + 1;
        // The text may run up to the next column that has text of its own, and a column the row
        // has no cell for counts as empty. With the cells "Banks", "", "\x", "12" the first text
        // gets the width of three columns; the last text of a row runs to `right`.
        while (end < columns.size() &&
               (columns[end].column >= row.cells.size() || RunsOver(row.cells[columns[end].column])))
            ++end;
        const int32_t textRight = end < columns.size() ? columns[end].left : right;
        CellText(dc, row.cells[column],
                 {columns[i].left + metrics.indent, top + metrics.textOffset, textRight,
                  top + metrics.height},
                 kDtLeft);
    }
}

}  // namespace

COLORREF ReportRowBack(size_t row) {
    return row % 2 == 1 ? 0xCCCCCC : kWhite;
}

void DrawReportTitles(DeviceContext& dc, const CListModel& model,
                      const std::vector<ReportColumnSpan>& columns, int32_t top, int32_t bottom,
                      int32_t indent) {
    if (columns.empty()) return;
    dc.FillSolidRect({columns.front().left, top, columns.back().right, bottom}, kBlack);
    dc.SetTextColor(kWhite);
    dc.SetBkMode(kTransparent);
    for (const ReportColumnSpan& span : columns) {
        const std::string& title = model.GetColumn(span.column).title;
        Rect measured{span.left, top, span.right, top};
        // This pass draws nothing: kDtCalcRect only grows the rectangle to the height the wrapped
        // title needs.
        DrawText(dc, title, measured, kDtCenter | kDtWordBreak | kDtCalcRect | kDtNoPrefix);
        const int32_t height = measured.Height();
        // In a band from 0 to 40 with a title 26 high and an indent of 6, the text starts at 40 -
        // 26 - 3 = 11. A title higher than the band starts at its top instead of above it.
        Rect text{span.left, std::max(top, bottom - height - indent / 2), span.right, bottom};
        DrawText(dc, title, text, kDtCenter | kDtWordBreak | kDtNoPrefix);
    }
}

void DrawReportRow(DeviceContext& dc, const CListModel& model, size_t row,
                   const std::vector<ReportColumnSpan>& columns, int32_t top, int32_t right,
                   const ReportRowMetrics& metrics, COLORREF back) {
    const CListRow& data = model.GetRow(row);
    dc.SetBkMode(kTransparent);
    if (data.IsBreak()) {
        DrawBreakRow(dc, data, columns, top, right, metrics);
        return;
    }
    const int32_t left = columns.empty() ? 0 : columns.front().left;
    dc.FillSolidRect({left, top, right, top + metrics.height}, back);
    for (const ReportColumnSpan& span : columns) {
        if (span.column >= data.cells.size()) continue;
        const std::string& cell = data.cells[span.column];
        const CListColumn& column = model.GetColumn(span.column);
        COLORREF text = kBlack;
        // Empty cells are kept from the conditions, as they hold no number to compare.
        if (column.hasConditions != 0 && column.conditions && !cell.empty()) {
            COLORREF color = 0;
            int32_t second = -1;
            if (column.conditions->Match(ParseNumber(cell), color, second)) {
                // The two results work separately: kColorNone leaves the row's background, and -1
                // leaves the text black. The fill covers just this cell.
                if (color != kColorNone)
                    dc.FillSolidRect({span.left, top, span.right, top + metrics.height}, color);
                if (second != -1) text = static_cast<COLORREF>(second);
            }
        }
        dc.SetTextColor(text);
        const bool number = column.kind == kColumnNumber || column.kind == kColumnDollar;
        CellText(dc, cell,
                 {span.left + metrics.indent, top + metrics.textOffset, span.right - metrics.indent,
                  top + metrics.height},
                 number ? kDtRight : kDtLeft);
    }
}
