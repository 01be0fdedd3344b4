// The row and column commands on the sheet's model, and the quote handles
// and series its rows take from the feed.
#include <algorithm>

#include "plotmere/core/routing/series_router.h"
#include "plotmere/core/series/bar_interval.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/feed/quote.h"
#include "plotmere/windows/quotes/column_dialogs.h"
#include "plotmere/windows/quotes/column_factory.h"
#include "plotmere/windows/quotes/column_slot.h"
#include "plotmere/windows/quotes/quote_column.h"
#include "plotmere/windows/quotes/quote_item.h"
#include "plotmere/windows/sheet/quote_sheet_wnd.h"

using namespace platform::ui;

// The sheet's quote handles and series: what the model asks of the feed.
uint32_t CQuoteSheetWnd::SubscribeRow(CQuoteItem& item) {
    const std::string& symbol = item.GetSymbol();
    // A row without a symbol takes neither a handle nor a series; EditPosition, for one, reads a
    // handle of 0 as a row without a quote.
    if (symbol.empty()) return 0;
    // The callback gets the sheet's id, not its pointer: OnQuote looks the id up in the registry,
    // so a callback that comes after the sheet has gone finds nothing.
    item.SetQuote(feed::Quote::Create(symbol, &CQuoteSheetWnd::OnQuote, m_sheetId));
    const uint32_t quote = item.GetQuoteHandle();
    if (ISeriesRouter* router = GetSeriesRouter()) {
        item.SetSeries(router->GetSeries(symbol, kIntervalDaily2, 0, 0,
                                         GetDefaultBarCount(kIntervalDaily2), GetHandle(), false));
    }
    return quote;
}

// A step apart from SubscribeRow, because the callback may come at once: OnQuoteUpdated and
// OnQuoteComplete pass over a handle that no row holds yet.
void CQuoteSheetWnd::RequestQuote(uint32_t quote) {
    feed::InitQuote(quote);
}

// A row leaving the sheet for good, or losing its symbol, gives back its
// quote handle and series once the sheet lock is left.
void CQuoteSheetWnd::ReleaseRow(feed::Quote quote, CDataSeries* series) {
    quote.Reset();
    if (series == nullptr) return;
    // The router gets the window handle SubscribeRow gave to GetSeries, so rows have to be
    // released while the window still has it.
    if (ISeriesRouter* router = GetSeriesRouter()) router->ReleaseSeries(series, GetHandle());
}

int32_t CQuoteSheetWnd::SetRowSymbol(const char* symbol, int32_t row) {
    // The model's answer replaces the argument, since a negative row stands for a newly appended
    // one whose index the caller doesn't know.
    row = m_model.SetRowSymbol(symbol != nullptr ? symbol : "", row);
    Changed();
    return row;
}

CQuoteColumn* CQuoteSheetWnd::ReplaceOrAppendColumn(int32_t column, int32_t typeId,
                                                    const std::string& title, int32_t fieldId,
                                                    int32_t width) {
    return PlaceColumn(column, CColumnSlot::MakeColumn(GetHandle(), title, typeId, fieldId), width);
}

CQuoteColumn* CQuoteSheetWnd::PlaceColumn(int32_t column, std::unique_ptr<CQuoteColumn> made,
                                          int32_t width) {
    CQuoteColumn* placed = m_model.PlaceColumn(column, std::move(made), width);
    if (placed != nullptr) Changed();
    return placed;
}

CQuoteColumn* CQuoteSheetWnd::InsertColumn(int32_t column, std::unique_ptr<CQuoteColumn> made,
                                           int32_t width) {
    CQuoteColumn* placed = m_model.InsertColumn(column, std::move(made), width);
    if (placed != nullptr) Changed();
    return placed;
}

void CQuoteSheetWnd::InsertEmptyRow(int32_t row) {
    if (row < 0) return;
    m_model.InsertEmptyRow(row);
    Changed();
}

void CQuoteSheetWnd::DeleteRow(int32_t row) {
    if (m_model.DeleteRow(row)) Changed();
}

void CQuoteSheetWnd::ClearRow(int32_t row) {
    // The range is checked first because SetRowSymbol appends rows until the row exists: clearing
    // row 30 of a sheet with 25 rows would make the sheet grow.
    if (row < 0 || row >= GetRowCount()) return;
    SetRowSymbol(nullptr, row);
}

void CQuoteSheetWnd::ClearAllRows() {
    m_model.ClearAllRows();
    Changed();
}

void CQuoteSheetWnd::InsertEmptyColumn(int32_t column) {
    m_model.InsertEmptyColumn(column, kDefaultColumnWidth);
    Changed();
}

void CQuoteSheetWnd::DeleteColumn(int32_t column) {
    if (!m_model.DeleteColumn(column)) return;
    // Keeps the current index on its column: with 5 current, deleting 2 gives 4. Deleting the
    // current column leaves the index on its right neighbour, or steps back when it was the last:
    // 4 of five columns becomes 3, and a sole column 0 becomes -1.
    if (m_currentColumn > column || m_currentColumn >= GetColumnCount()) --m_currentColumn;
    Changed();
}

void CQuoteSheetWnd::ClearColumn(int32_t column) {
    if (m_model.ClearColumn(column)) Changed();
}

void CQuoteSheetWnd::HideColumn(int32_t column) {
    CColumnSlot* slot = GetColumnSlot(column);
    if (slot == nullptr) return;
    slot->SetFlag(1);
    if (column == m_firstColumn) {
        // The view moves to the next shown column on the right, else to the nearest on the left;
        // with none left to show, the first column is -1.
        const int32_t next = m_model.NextShownColumn(column, 1);
        m_firstColumn = next >= 0 ? next : m_model.NextShownColumn(column, -1);
    }
    Changed();
}

void CQuoteSheetWnd::ShowHiddenColumn(int32_t column) {
    // The caller names the column left of the hidden slot, hence the + 1. A column of -1 would
    // reach slot 0, so the check below turns negative columns away as well.
    CColumnSlot* slot = GetColumnSlot(column + 1);
    if (column < 0 || slot == nullptr) return;
    slot->SetFlag(0);
    Changed();
}

void CQuoteSheetWnd::ShowAllHiddenColumns() {
    for (int32_t column = 0; column < GetColumnCount(); ++column) GetColumnSlot(column)->SetFlag(0);
    // In a sheet without columns 0 is no valid index; Changed reaches FixFirstColumn, which then
    // makes it -1.
    m_firstColumn = 0;
    Changed();
}

// The dialog runs without the sheet lock: the feed's thread would wait for
// the user otherwise.
void CQuoteSheetWnd::EditColumnProperties(int32_t column) {
    CColumnSlot* slot = GetColumnSlot(column);
    if (slot == nullptr || slot->GetColumn() == nullptr) return;
    if (slot->EditProperties() != CColumnDialogs::kIdOk) return;
    m_model.RetakeRows(column);
    Changed();
}

void CQuoteSheetWnd::FixFirstColumn() {
    if (m_firstColumn >= 0 && m_firstColumn < GetColumnCount() && !IsColumnHidden(m_firstColumn))
        return;
    // The search begins beside its starting index, so the clamp lets it start one outside either
    // end. A first column of 9 with five slots starts at 5, finds nothing on the right, and the
    // search to the left can still take 4.
    const int32_t from = std::clamp(m_firstColumn, -1, GetColumnCount());
    const int32_t next = m_model.NextShownColumn(from, 1);
    m_firstColumn =
        next >= 0 ? next : m_model.NextShownColumn(std::min(from, GetColumnCount()), -1);
}
