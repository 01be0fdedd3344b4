/*
 * Answers what a script column's row asks of the sheet it sits in: another column's value, by
 * position or title, or a feed quote tied to that sheet. Each entry point first gets the sheet
 * from the row's grid and gives an empty answer when there is none. The two lookups then turn the
 * row into its index, since the sheet is asked by index.
 */
#include "plotmere/scripting/column/script_column_sheet.h"

#include <limits>

#include "plotmere/core/series/no_value.h"
#include "plotmere/windows/quotes/quote_item.h"
#include "plotmere/windows/sheet/quote_sheet_wnd.h"

namespace {

const CQuoteSheetWnd* SheetOf(const CQuoteItem& row) {
    // Null for a grid that isn't a quote sheet as well as for no grid, so callers have one test.
    return dynamic_cast<const CQuoteSheetWnd*>(row.GetGrid());
}

// The row's index in the sheet; -1 when it isn't one of its rows.
int32_t RowIndex(const CQuoteSheetWnd& sheet, const CQuoteItem& row) {
    for (int32_t i = 0; i < sheet.GetRowCount(); ++i) {
        // Compares addresses, not contents: two rows of the same symbol stay distinct.
        if (sheet.GetRowItem(i) == &row) return i;
    }
    return -1;
}

}  // namespace

double SheetColumnValue(const CQuoteItem& row, int64_t position) {
    const CQuoteSheetWnd* sheet = SheetOf(row);
    if (sheet == nullptr) return kNoValue;
    // Positions beyond any sheet's columns ask for one it hasn't.
    const bool inRange = position >= 1 && position <= std::numeric_limits<int32_t>::max();
    // Position 1 becomes column 0. The range test precedes the narrowing, so 4294967297 gives -1
    // and can't wrap to column 0.
    const int32_t column = inRange ? static_cast<int32_t>(position - 1) : -1;
    return sheet->GetColumnValueByIndex(RowIndex(*sheet, row), column);
}

double SheetColumnValue(const CQuoteItem& row, const std::string& title) {
    const CQuoteSheetWnd* sheet = SheetOf(row);
    if (sheet == nullptr) return kNoValue;
    return sheet->GetColumnValueByTitle(RowIndex(*sheet, row), title);
}

feed::Quote CreateSheetQuote(const CQuoteItem& row, const std::string& symbol) {
    const CQuoteSheetWnd* sheet = SheetOf(row);
    if (sheet == nullptr) return {};
    return feed::Quote::Create(symbol, &CQuoteSheetWnd::OnQuote, sheet->GetSheetId());
}
