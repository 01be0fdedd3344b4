// The sheet's cells as values and texts: column values for scripts, symbols
// from pasted or dropped text, the cells as CSV and the layout record's
// slots and rows.
#include "plotmere/core/series/no_value.h"
#include "plotmere/core/stream/tagged_file.h"
#include "plotmere/feed/quote.h"
#include "plotmere/windows/quotes/column_slot.h"
#include "plotmere/windows/quotes/quote_column.h"
#include "plotmere/windows/quotes/quote_item.h"
#include "plotmere/windows/sheet/quote_sheet_model.h"
#include "plotmere/windows/sheet/symbol_text.h"

// Reads cells out under the model's lock and writes them as numbers, CSV or saved records. A
// numeric read resolves its row and slot first, then asks the slot's column; whatever is missing
// on the way ends as kNoValue. The lookup by title holds the lock while it calls the lookup by
// index, which locks again, so m_lock must be one that its holder can take twice. Pasted symbols
// go the other way, into rows through SetRowSymbol.
double CQuoteSheetModel::GetColumnValueByIndex(int32_t row, int32_t column) const {
    std::lock_guard guard(m_lock);
    const CQuoteItem* item = GetRowItem(row);
    const CColumnSlot* slot = GetColumnSlot(column);
    double value = kNoValue;
    if (item == nullptr || slot == nullptr || slot->GetColumn() == nullptr) return kNoValue;
    return slot->GetColumn()->GetValue(*item, value) ? value : kNoValue;
}

double CQuoteSheetModel::GetColumnValueByTitle(int32_t row, const std::string& title) const {
    std::lock_guard guard(m_lock);
    for (int32_t column = 0; column < GetColumnCount(); ++column) {
        const CQuoteColumn* found = m_columns[static_cast<size_t>(column)]->GetColumn();
        // With duplicate titles the leftmost column answers.
        if (found != nullptr && found->GetTitle() == title)
            return GetColumnValueByIndex(row, column);
    }
    return kNoValue;
}

int32_t CQuoteSheetModel::PutSymbols(const std::string& text, int32_t row) {
    const std::vector<std::string> symbols = SplitSymbolText(text);
    if (row < 0) row = GetRowCount();
    // The next symbol goes one below the row SetRowSymbol returned, which need not be the row
    // asked for.
    for (const std::string& symbol : symbols) row = SetRowSymbol(symbol, row) + 1;
    return static_cast<int32_t>(symbols.size());
}

std::string CQuoteSheetModel::DataAsCsv() const {
    std::lock_guard guard(m_lock);
    std::string csv;
    for (size_t slot = 0; slot < m_columns.size(); ++slot) {
        if (slot > 0) csv += ',';
        if (const CQuoteColumn* column = m_columns[slot]->GetColumn())
            csv += CsvField(column->GetTitle());
    }
    csv += '\n';
    std::string text;
    for (const RowPtr& row : m_rows) {
        // Rows without a quote are left out, so a CSV line's number is not its sheet row.
        if (row->GetQuoteHandle() == 0) continue;
        // One quote lock covers the whole line, taken after the model's lock.
        const feed::QuoteLock quoteLock(row->GetQuoteHandle());
        for (size_t slot = 0; slot < m_columns.size(); ++slot) {
            if (slot > 0) csv += ',';
            const CQuoteColumn* column = m_columns[slot]->GetColumn();
            text.clear();
            // An empty slot or a cell without text still gets its comma, which keeps the fields
            // under their titles.
            if (column != nullptr && column->GetText(*row, text) != 0) csv += CsvField(text);
        }
        csv += '\n';
    }
    return csv;
}

void CQuoteSheetModel::SaveContents(CTaggedFile& file, bool rows) const {
    std::lock_guard guard(m_lock);
    file.BeginGroup();
    for (const auto& slot : m_columns) slot->Save(file);
    file.EndGroup();
    if (!rows) return;
    file.BeginGroup();
    for (const RowPtr& row : m_rows) row->Save(file);
    file.EndGroup();
}
