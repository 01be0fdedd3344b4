// The sheet's rows and columns: symbols, the row and column commands, the
// default columns.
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

namespace {

// A row leaving the sheet for good, or losing its symbol, gives back its
// quote handle and series once the sheet lock is left.
void ReleaseOutsideLock(feed::Quote quote, CDataSeries* series, WindowHandle client) {
    quote.Reset();
    if (series == nullptr) return;
    if (ISeriesRouter* router = GetSeriesRouter()) router->ReleaseSeries(series, client);
}

}  // namespace

CQuoteSheetWnd::RowPtr CQuoteSheetWnd::NewRow() {
    return std::make_unique<CQuoteItem>(GetHandle(), this);
}

void CQuoteSheetWnd::ForgetHandle(const CQuoteItem& item) {
    if (item.GetQuoteHandle() != 0) m_rowOfHandle.erase(item.GetQuoteHandle());
}

void CQuoteSheetWnd::RowsReordered() {
    std::lock_guard guard(m_lock);
    m_rowOfHandle.clear();
    for (int32_t row = 0; row < GetRowCount(); ++row) {
        const uint32_t quote = m_rows[static_cast<size_t>(row)]->GetQuoteHandle();
        if (quote != 0) m_rowOfHandle[quote] = row;
    }
}

// Columns take a row without its series lock held: taking a row may subscribe through the
// router, whose lock comes before every series lock (the feed's replies hold it while they
// write into series), and columns that read the row's series lock it themselves.
void CQuoteSheetWnd::AddRowToColumns(CQuoteItem& item) {
    for (const auto& slot : m_columns) {
        if (CQuoteColumn* column = slot->GetColumn()) column->AddRow(item);
    }
}

void CQuoteSheetWnd::RemoveRowFromColumns(CQuoteItem& item, bool forGood) {
    for (const auto& slot : m_columns) {
        CQuoteColumn* column = slot->GetColumn();
        if (column == nullptr) continue;
        column->RemoveRow(item);
        if (forGood) column->OnRowDeleted(item);
    }
}

void CQuoteSheetWnd::AddAllRowsTo(CQuoteColumn& column) {
    for (const RowPtr& row : m_rows) column.AddRow(*row);
}

void CQuoteSheetWnd::RecomputeHasScriptColumns() {
    m_hasScriptColumns = std::any_of(m_columns.begin(), m_columns.end(), [](const auto& slot) {
        return slot->GetColumn() != nullptr && slot->GetColumn()->GetTypeId() == kScriptColumnType;
    });
}

uint32_t CQuoteSheetWnd::SubscribeRow(CQuoteItem& item, int32_t row) {
    const std::string& symbol = item.GetSymbol();
    if (symbol.empty()) return 0;
    item.SetQuote(feed::Quote::Create(symbol, &CQuoteSheetWnd::OnQuote, m_sheetId));
    const uint32_t quote = item.GetQuoteHandle();
    if (quote != 0) m_rowOfHandle[quote] = row;
    if (ISeriesRouter* router = GetSeriesRouter()) {
        item.SetSeries(router->GetSeries(symbol, kIntervalDaily2, 0, 0,
                                         GetDefaultBarCount(kIntervalDaily2), GetHandle(), false));
    }
    return quote;
}

int32_t CQuoteSheetWnd::SetRowSymbol(const char* symbol, int32_t row) {
    const std::string text = symbol != nullptr ? symbol : "";
    feed::Quote oldQuote;
    CDataSeries* oldSeries = nullptr;
    uint32_t quote = 0;
    {
        std::lock_guard guard(m_lock);
        if (row < 0) row = GetRowCount();
        while (GetRowCount() <= row) {
            m_rows.push_back(NewRow());
            AddRowToColumns(*m_rows.back());
        }
        CQuoteItem& item = *m_rows[static_cast<size_t>(row)];
        RemoveRowFromColumns(item, false);
        ForgetHandle(item);
        oldQuote = item.TakeQuote();
        oldSeries = item.GetSeries();
        item.SetSeries(nullptr);
        item.SetSymbol(text);
        quote = SubscribeRow(item, row);
        AddRowToColumns(item);
    }
    ReleaseOutsideLock(std::move(oldQuote), oldSeries, GetHandle());
    feed::InitQuote(quote);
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
    if (made == nullptr) return nullptr;
    std::unique_ptr<CQuoteColumn> old;
    CQuoteColumn* placed = made.get();
    {
        std::lock_guard guard(m_lock);
        CColumnSlot* slot = GetColumnSlot(column);
        if (slot == nullptr) {
            m_columns.push_back(std::make_unique<CColumnSlot>(GetHandle(), width));
            slot = m_columns.back().get();
        }
        old = slot->ReplaceColumn(std::move(made));
        AddAllRowsTo(*placed);
        RecomputeHasScriptColumns();
    }
    old.reset();
    Changed();
    return placed;
}

CQuoteColumn* CQuoteSheetWnd::InsertColumn(int32_t column, std::unique_ptr<CQuoteColumn> made,
                                           int32_t width) {
    if (made == nullptr) return nullptr;
    CQuoteColumn* placed = made.get();
    {
        std::lock_guard guard(m_lock);
        auto slot = std::make_unique<CColumnSlot>(GetHandle(), width);
        slot->ReplaceColumn(std::move(made));
        if (column >= 0 && column < GetColumnCount()) {
            m_columns.insert(m_columns.begin() + column, std::move(slot));
        } else {
            m_columns.push_back(std::move(slot));
        }
        AddAllRowsTo(*placed);
        RecomputeHasScriptColumns();
    }
    Changed();
    return placed;
}

void CQuoteSheetWnd::InsertEmptyRow(int32_t row) {
    if (row < 0) return;
    {
        std::lock_guard guard(m_lock);
        if (row < GetRowCount()) {
            m_rows.insert(m_rows.begin() + row, NewRow());
            AddRowToColumns(*m_rows[static_cast<size_t>(row)]);
            RowsReordered();
        }
        while (GetRowCount() <= row) {
            m_rows.push_back(NewRow());
            AddRowToColumns(*m_rows.back());
        }
    }
    Changed();
}

void CQuoteSheetWnd::DeleteRow(int32_t row) {
    RowPtr gone;
    {
        std::lock_guard guard(m_lock);
        if (row < 0 || row >= GetRowCount()) return;
        gone = std::move(m_rows[static_cast<size_t>(row)]);
        RemoveRowFromColumns(*gone, true);
        m_rows.erase(m_rows.begin() + row);
        RowsReordered();
    }
    // The row's destruction releases its handle and series.
    gone.reset();
    Changed();
}

void CQuoteSheetWnd::ClearRow(int32_t row) {
    if (row < 0 || row >= GetRowCount()) return;
    SetRowSymbol(nullptr, row);
}

void CQuoteSheetWnd::ClearAllRows() {
    std::vector<RowPtr> gone;
    {
        std::lock_guard guard(m_lock);
        for (const RowPtr& row : m_rows) RemoveRowFromColumns(*row, true);
        gone.swap(m_rows);
        m_rowOfHandle.clear();
    }
    gone.clear();
    Changed();
}

void CQuoteSheetWnd::InsertEmptyColumn(int32_t column) {
    {
        std::lock_guard guard(m_lock);
        auto slot = std::make_unique<CColumnSlot>(GetHandle(), kDefaultColumnWidth);
        if (column >= 0 && column < GetColumnCount()) {
            m_columns.insert(m_columns.begin() + column, std::move(slot));
        } else {
            m_columns.push_back(std::move(slot));
        }
    }
    Changed();
}

void CQuoteSheetWnd::DeleteColumn(int32_t column) {
    std::unique_ptr<CColumnSlot> gone;
    {
        std::lock_guard guard(m_lock);
        if (column < 0 || column >= GetColumnCount()) return;
        gone = std::move(m_columns[static_cast<size_t>(column)]);
        m_columns.erase(m_columns.begin() + column);
        RecomputeHasScriptColumns();
    }
    if (m_currentColumn > column || m_currentColumn >= GetColumnCount()) --m_currentColumn;
    gone.reset();
    Changed();
}

void CQuoteSheetWnd::ClearColumn(int32_t column) {
    std::unique_ptr<CQuoteColumn> gone;
    {
        std::lock_guard guard(m_lock);
        CColumnSlot* slot = GetColumnSlot(column);
        if (slot == nullptr) return;
        gone = slot->ReplaceColumn(nullptr);
        RecomputeHasScriptColumns();
    }
    gone.reset();
    Changed();
}

void CQuoteSheetWnd::HideColumn(int32_t column) {
    CColumnSlot* slot = GetColumnSlot(column);
    if (slot == nullptr) return;
    slot->SetFlag(1);
    if (column == m_firstColumn) {
        const int32_t next = NextShownColumn(column, 1);
        m_firstColumn = next >= 0 ? next : NextShownColumn(column, -1);
    }
    Changed();
}

void CQuoteSheetWnd::ShowHiddenColumn(int32_t column) {
    CColumnSlot* slot = GetColumnSlot(column + 1);
    if (column < 0 || slot == nullptr) return;
    slot->SetFlag(0);
    Changed();
}

void CQuoteSheetWnd::ShowAllHiddenColumns() {
    for (const auto& slot : m_columns) slot->SetFlag(0);
    m_firstColumn = 0;
    Changed();
}

// The dialog runs without the sheet lock: the feed's thread would wait for
// the user otherwise.
void CQuoteSheetWnd::EditColumnProperties(int32_t column) {
    CColumnSlot* slot = GetColumnSlot(column);
    if (slot == nullptr || slot->GetColumn() == nullptr) return;
    if (slot->EditProperties() != CColumnDialogs::kIdOk) return;
    {
        std::lock_guard guard(m_lock);
        CQuoteColumn* edited = slot->GetColumn();
        edited->RemoveAllRows();
        AddAllRowsTo(*edited);
    }
    Changed();
}

int32_t CQuoteSheetWnd::ShownIndexOf(int32_t column) const {
    int32_t shown = 0;
    for (int32_t slot = 0; slot < std::min(column, GetColumnCount()); ++slot) {
        if (!IsColumnHidden(slot)) ++shown;
    }
    return shown;
}

int32_t CQuoteSheetWnd::ShownColumn(int32_t n) const {
    for (int32_t slot = 0; slot < GetColumnCount(); ++slot) {
        if (IsColumnHidden(slot)) continue;
        if (n-- == 0) return slot;
    }
    return -1;
}

int32_t CQuoteSheetWnd::NextShownColumn(int32_t column, int32_t step) const {
    for (int32_t slot = column + step; slot >= 0 && slot < GetColumnCount(); slot += step) {
        if (!IsColumnHidden(slot)) return slot;
    }
    return -1;
}

void CQuoteSheetWnd::FixFirstColumn() {
    if (m_firstColumn >= 0 && m_firstColumn < GetColumnCount() && !IsColumnHidden(m_firstColumn))
        return;
    const int32_t from = std::clamp(m_firstColumn, -1, GetColumnCount());
    const int32_t next = NextShownColumn(from, 1);
    m_firstColumn = next >= 0 ? next : NextShownColumn(std::min(from, GetColumnCount()), -1);
}
