// The sheet's rows and columns: symbols, the row and column operations, the
// lookup of rows by quote handle.
#include "plotmere/windows/sheet/quote_sheet_model.h"

#include <algorithm>

#include "plotmere/windows/quotes/column_factory.h"
#include "plotmere/windows/quotes/column_slot.h"
#include "plotmere/windows/quotes/quote_column.h"
#include "plotmere/windows/quotes/quote_item.h"
#include "plotmere/windows/sheet/quote_sheet_feed.h"

// The grid pointer is only stored here, never called, so handing out the model before it is fully
// built is harmless. It is const, so each row made later names the same grid.
CQuoteSheetModel::CQuoteSheetModel(IQuoteSheetFeed& feed, const IQuoteRows* grid)
    : m_feed(feed), m_grid(grid != nullptr ? grid : this) {}

// Left to themselves the members would go in reverse order of declaration, rows before columns.
// Clear() takes the columns down first, while the rows they were given still exist.
CQuoteSheetModel::~CQuoteSheetModel() {
    Clear();
}

// The row belongs to no column yet. Whoever puts it into m_rows also passes it to AddRowToColumns,
// or to AddAllRowsTo for a column that comes later.
CQuoteSheetModel::RowPtr CQuoteSheetModel::NewRow() const {
    return std::make_unique<CQuoteItem>(m_owner, m_grid);
}

CQuoteSheetModel::SlotPtr CQuoteSheetModel::NewSlot(int32_t width) const {
    return std::make_unique<CColumnSlot>(m_owner, width);
}

// Columns and rows leave the arrays under the lock; the rows release their
// quote handles and series after it.
void CQuoteSheetModel::Clear() {
    // Declared outside the locked block so that the swapped-out contents outlive the guard and are
    // destroyed without the lock. m_rowOfId is not emptied: RowOfId checks its entries before it
    // trusts them.
    std::vector<SlotPtr> columns;
    std::vector<RowPtr> rows;
    {
        std::lock_guard guard(m_lock);
        columns.swap(m_columns);
        rows.swap(m_rows);
        m_rowOfHandle.clear();
        m_rowsOfSeries.Clear();
        m_hasScriptColumns = false;
    }
    m_sortKeys.clear();
    // Columns keep state for each row, so they are destroyed while the rows still exist.
    columns.clear();
    rows.clear();
}

// Reads the handle from the item, so it has to run before the item's quote is taken; afterwards
// the handle would be gone and its entry would stay in the map.
void CQuoteSheetModel::ForgetHandle(const CQuoteItem& item) {
    if (item.GetQuoteHandle() != 0) m_rowOfHandle.erase(item.GetQuoteHandle());
    m_rowsOfSeries.Drop(item.GetRowId());
}

// Rebuilds the whole map instead of shifting entries, so it costs one pass over the rows. Callers
// here already hold the lock, which works because it is recursive. Every entry of m_rows must be
// non-null by now, hence moved-out entries are erased first.
void CQuoteSheetModel::RowsReordered() {
    std::lock_guard guard(m_lock);
    m_rowOfHandle.clear();
    for (int32_t row = 0; row < GetRowCount(); ++row) {
        const uint32_t quote = m_rows[static_cast<size_t>(row)]->GetQuoteHandle();
        if (quote != 0) m_rowOfHandle[quote] = row;
    }
}

int32_t CQuoteSheetModel::RowOfQuote(uint32_t quote) const {
    const auto found = m_rowOfHandle.find(quote);
    return found == m_rowOfHandle.end() ? -1 : found->second;
}

// Tries the remembered position first and accepts it only if the row there still carries the id.
// Otherwise the map is rebuilt once and asked again. Example: id 7 was remembered at row 2 and a
// row was inserted above it; row 2 now has another id, the rebuild puts 7 at row 3, and 3 is
// returned. This lets row moves leave the map alone.
int32_t CQuoteSheetModel::RowOfId(uint64_t rowId) const {
    const auto at = [this](uint64_t id) {
        const auto found = m_rowOfId.find(id);
        if (found == m_rowOfId.end()) return -1;
        const CQuoteItem* item = GetRowItem(found->second);
        return item != nullptr && item->GetRowId() == id ? found->second : -1;
    };
    const int32_t row = at(rowId);
    if (row >= 0) return row;
    m_rowOfId.clear();
    for (int32_t i = 0; i < GetRowCount(); ++i)
        m_rowOfId[m_rows[static_cast<size_t>(i)]->GetRowId()] = i;
    // After the rebuild a miss is final: the id belongs to no row and the result is -1.
    return at(rowId);
}

std::vector<int32_t> CQuoteSheetModel::RowsOfIds(std::vector<uint64_t>& rowIds) const {
    std::vector<int32_t> rows;
    rows.reserve(rowIds.size());
    for (const uint64_t id : rowIds) {
        const int32_t row = RowOfId(id);
        if (row >= 0) rows.push_back(row);
    }
    // The same row may be named by its own subscription and by several columns. Rows found as 4,
    // 2, 4 become 2, 4; unique drops only neighbours, so the sort must come first.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

std::vector<int32_t> CQuoteSheetModel::RowsHearingSeries(const CDataSeries* series) const {
    std::vector<uint64_t> ids;
    if (series == nullptr) return {};
    // Two sources feed one id list: the rows' own series, then whatever each column names. Ids
    // rather than indexes are gathered, and RowsOfIds turns them into current positions.
    m_rowsOfSeries.Find(series, ids);
    for (const SlotPtr& slot : m_columns) {
        if (const CQuoteColumn* column = slot->GetColumn())
            column->AddRowsHearingSeries(series, ids);
    }
    return RowsOfIds(ids);
}

std::vector<int32_t> CQuoteSheetModel::RowsHearingQuote(uint32_t quote) const {
    std::vector<uint64_t> ids;
    if (quote == 0) return {};
    // An unknown handle gives -1, for which GetRowItem returns null, so no own row is added;
    // columns may still name rows for that handle.
    if (const CQuoteItem* own = GetRowItem(RowOfQuote(quote))) ids.push_back(own->GetRowId());
    for (const SlotPtr& slot : m_columns) {
        if (const CQuoteColumn* column = slot->GetColumn()) column->AddRowsHearingQuote(quote, ids);
    }
    return RowsOfIds(ids);
}

// Columns take a row without its series lock held: taking a row may subscribe through the
// router, whose lock comes before every series lock (the feed's replies hold it while they
// write into series), and columns that read the row's series lock it themselves.
void CQuoteSheetModel::AddRowToColumns(CQuoteItem& item) {
    for (const auto& slot : m_columns) {
        if (CQuoteColumn* column = slot->GetColumn()) column->AddRow(item);
    }
}

// With forGood the column also hears OnRowDeleted after the row has left it. SetRowSymbol passes
// false, since the same row comes straight back with another symbol.
void CQuoteSheetModel::RemoveRowFromColumns(CQuoteItem& item, bool forGood) {
    for (const auto& slot : m_columns) {
        CQuoteColumn* column = slot->GetColumn();
        if (column == nullptr) continue;
        column->RemoveRow(item);
        if (forGood) column->OnRowDeleted(item);
    }
}

// The counterpart of AddRowToColumns: one new column takes all the rows, where that one gives one
// new row to all the columns.
void CQuoteSheetModel::AddAllRowsTo(CQuoteColumn& column) {
    for (const RowPtr& row : m_rows) column.AddRow(*row);
}

// Keeps HasScriptColumns() a plain read. Any change that can bring in or remove a column has to
// call this before it leaves the lock; inserting an empty slot or swapping two slots cannot alter
// the answer.
void CQuoteSheetModel::RecomputeHasScriptColumns() {
    m_hasScriptColumns = std::any_of(m_columns.begin(), m_columns.end(), [](const auto& slot) {
        return slot->GetColumn() != nullptr && slot->GetColumn()->GetTypeId() == kScriptColumnType;
    });
}

// Records the handle and the series together, so that notices of either kind find the row. The
// series is read after the feed call, which may have set it. A handle of 0 means no quote and is
// not entered.
uint32_t CQuoteSheetModel::SubscribeRow(CQuoteItem& item, int32_t row) {
    const uint32_t quote = m_feed.SubscribeRow(item);
    if (quote != 0) m_rowOfHandle[quote] = row;
    m_rowsOfSeries.Set(item.GetRowId(), {item.GetSeries()});
    return quote;
}

// Works in three stages: the row is detached from columns, lookups and its old subscription, then
// subscribed and attached again, all under one hold of the lock; the old quote and series are
// released and the new quote requested after it.
int32_t CQuoteSheetModel::SetRowSymbol(const std::string& symbol, int32_t row) {
    feed::Quote oldQuote;
    CDataSeries* oldSeries = nullptr;
    uint32_t quote = 0;
    {
        std::lock_guard guard(m_lock);
        if (row < 0) row = GetRowCount();
        // With 3 rows and row 5, rows 3, 4 and 5 are appended. A negative row has become the row
        // count by now, so exactly one is added.
        while (GetRowCount() <= row) {
            m_rows.push_back(NewRow());
            AddRowToColumns(*m_rows.back());
        }
        CQuoteItem& item = *m_rows[static_cast<size_t>(row)];
        // The columns let go of the row while it still has its old symbol, series and handle, the
        // ones they took it with.
        RemoveRowFromColumns(item, false);
        ForgetHandle(item);
        oldQuote = item.TakeQuote();
        oldSeries = item.GetSeries();
        item.SetSeries(nullptr);
        item.SetSymbol(symbol);
        // Subscribed before the columns take the row, so that they meet it with its new symbol and
        // subscription in place.
        quote = SubscribeRow(item, row);
        AddRowToColumns(item);
    }
    m_feed.ReleaseRow(std::move(oldQuote), oldSeries);
    if (quote != 0) m_feed.RequestQuote(quote);
    return row;
}

int32_t CQuoteSheetModel::GetRowCount() const {
    return static_cast<int32_t>(m_rows.size());
}

// The model keeps ownership; the pointer holds only until the row is deleted or replaced, so other
// threads need the lock for as long as they use it.
CQuoteItem* CQuoteSheetModel::GetRowItem(int32_t row) const {
    return row >= 0 && row < GetRowCount() ? m_rows[static_cast<size_t>(row)].get() : nullptr;
}

void CQuoteSheetModel::GetSymbols(std::vector<std::string>& symbols) const {
    std::lock_guard guard(m_lock);
    for (const RowPtr& row : m_rows) {
        if (!row->GetSymbol().empty()) symbols.push_back(row->GetSymbol());
    }
}

// try_emplace leaves an existing entry alone, which is what makes the first row win: with the same
// symbol in rows 1 and 4 the map says 1.
std::unordered_map<std::string, int32_t> CQuoteSheetModel::RowsBySymbol() const {
    std::unordered_map<std::string, int32_t> rows;
    std::lock_guard guard(m_lock);
    for (int32_t row = 0; row < GetRowCount(); ++row) {
        const std::string& symbol = m_rows[static_cast<size_t>(row)]->GetSymbol();
        if (!symbol.empty()) rows.try_emplace(symbol, row);
    }
    return rows;
}

// With 3 rows, index 1 pushes rows 1 and 2 down by one, while index 5 appends rows 3, 4 and 5.
// Negative indexes are ignored.
void CQuoteSheetModel::InsertEmptyRow(int32_t row) {
    if (row < 0) return;
    std::lock_guard guard(m_lock);
    if (row < GetRowCount()) {
        m_rows.insert(m_rows.begin() + row, NewRow());
        AddRowToColumns(*m_rows[static_cast<size_t>(row)]);
        RowsReordered();
    }
    // Does nothing after an insertion, as the count already exceeds the index. Appending moves no
    // existing row, so the handle lookup needs no rebuild here.
    while (GetRowCount() <= row) {
        m_rows.push_back(NewRow());
        AddRowToColumns(*m_rows.back());
    }
}

bool CQuoteSheetModel::DeleteRow(int32_t row) {
    RowPtr gone;
    {
        std::lock_guard guard(m_lock);
        if (row < 0 || row >= GetRowCount()) return false;
        // Moving the row out leaves a null entry in the array until the erase below, which
        // therefore has to come before RowsReordered walks the rows.
        gone = std::move(m_rows[static_cast<size_t>(row)]);
        RemoveRowFromColumns(*gone, true);
        m_rowsOfSeries.Drop(gone->GetRowId());
        m_rows.erase(m_rows.begin() + row);
        RowsReordered();
    }
    // The row's destruction releases its handle and series.
    gone.reset();
    return true;
}

void CQuoteSheetModel::ClearAllRows() {
    std::vector<RowPtr> gone;
    {
        std::lock_guard guard(m_lock);
        // The rows leave the columns while m_rows still owns them; only then are they swapped out,
        // to be destroyed after the lock.
        for (const RowPtr& row : m_rows) RemoveRowFromColumns(*row, true);
        gone.swap(m_rows);
        m_rowOfHandle.clear();
        m_rowsOfSeries.Clear();
    }
    gone.clear();
}

// The target counts positions after the row was taken out. With 5 rows, moving row 1 to 3 leaves 4
// rows and inserts at 3. Moving it to 8 fills the 4 up to 7 rows and appends the moved one at
// index 7. The row must exist, as it is not checked here. The moved row never leaves its columns;
// only fillers are added to them.
int32_t CQuoteSheetModel::MoveRow(int32_t row, int32_t target) {
    std::lock_guard guard(m_lock);
    int32_t placed = 0;
    RowPtr moving = std::move(m_rows[static_cast<size_t>(row)]);
    m_rows.erase(m_rows.begin() + row);
    if (target >= 0 && target < GetRowCount()) {
        m_rows.insert(m_rows.begin() + target, std::move(moving));
        placed = target;
    } else {
        while (GetRowCount() < target - 1) {
            m_rows.push_back(NewRow());
            AddRowToColumns(*m_rows.back());
        }
        m_rows.push_back(std::move(moving));
        placed = GetRowCount() - 1;
    }
    RowsReordered();
    return placed;
}

int32_t CQuoteSheetModel::GetColumnCount() const {
    return static_cast<int32_t>(m_columns.size());
}

CColumnSlot* CQuoteSheetModel::GetColumnSlot(int32_t column) const {
    return column >= 0 && column < GetColumnCount() ? m_columns[static_cast<size_t>(column)].get()
                                                    : nullptr;
}

bool CQuoteSheetModel::IsColumnHidden(int32_t column) const {
    const CColumnSlot* slot = GetColumnSlot(column);
    return slot != nullptr && slot->GetFlag() != 0;
}

bool CQuoteSheetModel::AnyColumnHidden() const {
    return std::any_of(m_columns.begin(), m_columns.end(),
                       [](const auto& slot) { return slot->GetFlag() != 0; });
}

// An index outside the slots appends exactly one slot, however far beyond the end it lies. The
// width is used only then; an existing slot keeps its own.
CQuoteColumn* CQuoteSheetModel::PlaceColumn(int32_t column, std::unique_ptr<CQuoteColumn> made,
                                            int32_t width) {
    if (made == nullptr) return nullptr;
    std::unique_ptr<CQuoteColumn> old;
    CQuoteColumn* placed = made.get();
    {
        std::lock_guard guard(m_lock);
        CColumnSlot* slot = GetColumnSlot(column);
        if (slot == nullptr) {
            m_columns.push_back(NewSlot(width));
            slot = m_columns.back().get();
        }
        // The replaced column is held in a local, so its destruction waits until the lock is left.
        old = slot->ReplaceColumn(std::move(made));
        AddAllRowsTo(*placed);
        RecomputeHasScriptColumns();
    }
    old.reset();
    return placed;
}

CQuoteColumn* CQuoteSheetModel::InsertColumn(int32_t column, std::unique_ptr<CQuoteColumn> made,
                                             int32_t width) {
    if (made == nullptr) return nullptr;
    CQuoteColumn* placed = made.get();
    std::lock_guard guard(m_lock);
    SlotPtr slot = NewSlot(width);
    // The slot is filled before it enters the array, so the index can be used for the insertion
    // without touching any other slot's column.
    slot->ReplaceColumn(std::move(made));
    if (column >= 0 && column < GetColumnCount()) {
        m_columns.insert(m_columns.begin() + column, std::move(slot));
    } else {
        m_columns.push_back(std::move(slot));
    }
    AddAllRowsTo(*placed);
    RecomputeHasScriptColumns();
    return placed;
}

void CQuoteSheetModel::InsertEmptyColumn(int32_t column, int32_t width) {
    std::lock_guard guard(m_lock);
    SlotPtr slot = NewSlot(width);
    if (column >= 0 && column < GetColumnCount()) {
        m_columns.insert(m_columns.begin() + column, std::move(slot));
    } else {
        m_columns.push_back(std::move(slot));
    }
}

// The slot takes its column with it. The rows are not removed from the column one by one, since
// its state for them ends with it.
bool CQuoteSheetModel::DeleteColumn(int32_t column) {
    SlotPtr gone;
    {
        std::lock_guard guard(m_lock);
        if (column < 0 || column >= GetColumnCount()) return false;
        gone = std::move(m_columns[static_cast<size_t>(column)]);
        m_columns.erase(m_columns.begin() + column);
        RecomputeHasScriptColumns();
    }
    gone.reset();
    return true;
}

bool CQuoteSheetModel::ClearColumn(int32_t column) {
    std::unique_ptr<CQuoteColumn> gone;
    {
        std::lock_guard guard(m_lock);
        CColumnSlot* slot = GetColumnSlot(column);
        if (slot == nullptr) return false;
        gone = slot->ReplaceColumn(nullptr);
        RecomputeHasScriptColumns();
    }
    gone.reset();
    return true;
}

// Only the owning pointers change places, so columns keep their rows and state, and pointers to
// slots stay valid. The sort keys are not adjusted here; FollowSortColumns does that.
void CQuoteSheetModel::SwapColumns(int32_t a, int32_t b) {
    std::lock_guard guard(m_lock);
    if (GetColumnSlot(a) == nullptr || GetColumnSlot(b) == nullptr) return;
    std::swap(m_columns[static_cast<size_t>(a)], m_columns[static_cast<size_t>(b)]);
}

// Forgetting and retaking happen under one hold of the lock, so a reader that takes the lock never
// finds the column without its rows.
bool CQuoteSheetModel::RetakeRows(int32_t column) {
    std::lock_guard guard(m_lock);
    const CColumnSlot* slot = GetColumnSlot(column);
    CQuoteColumn* edited = slot != nullptr ? slot->GetColumn() : nullptr;
    if (edited == nullptr) return false;
    edited->RemoveAllRows();
    AddAllRowsTo(*edited);
    // The rows' series and quotes are loaded already, so no notice will bring their values
    // again: the column works them out now, or its cells stay blank.
    for (const RowPtr& row : m_rows)
        if (!row->GetSymbol().empty()) edited->Recalc(*row);
    return true;
}

// Each entry of `made` must be non-null, and `widths` needs at least as many entries as `made`.
void CQuoteSheetModel::ResetColumns(std::vector<std::unique_ptr<CQuoteColumn>> made,
                                    const std::vector<int32_t>& widths, int32_t newRows) {
    std::vector<SlotPtr> gone;
    {
        std::lock_guard guard(m_lock);
        gone.swap(m_columns);
        // The new rows need no AddRowToColumns: the old slots are already out, and each new column
        // takes all rows, these included, in the loop below.
        for (int32_t i = 0; i < newRows; ++i) m_rows.push_back(NewRow());
        for (size_t i = 0; i < made.size(); ++i) {
            SlotPtr slot = NewSlot(widths[i]);
            AddAllRowsTo(*made[i]);
            slot->ReplaceColumn(std::move(made[i]));
            m_columns.push_back(std::move(slot));
        }
        RecomputeHasScriptColumns();
    }
    gone.clear();
    m_sortKeys.clear();
}

// Columns and rows change places under the lock; what leaves goes after it,
// quote handles and series included.
void CQuoteSheetModel::ReplaceContents(std::vector<SlotPtr> columns, std::vector<RowPtr>* rows) {
    std::vector<SlotPtr> goneColumns;
    std::vector<RowPtr> goneRows;
    std::vector<uint32_t> quotes;
    {
        std::lock_guard guard(m_lock);
        if (rows != nullptr) {
            // Must run while m_columns still holds the old columns, because it is they that have
            // to forget the old rows.
            for (const RowPtr& row : m_rows) RemoveRowFromColumns(*row, true);
            goneRows.swap(m_rows);
            m_rowOfHandle.clear();
            m_rowsOfSeries.Clear();
        }
        goneColumns.swap(m_columns);
        // The swap above left m_columns empty, so this assignment destroys no column under the
        // lock.
        m_columns = std::move(columns);
        RecomputeHasScriptColumns();
        if (rows != nullptr) {
            m_rows = std::move(*rows);
            for (int32_t row = 0; row < GetRowCount(); ++row) {
                // Handles are gathered here and asked for at the very end, because RequestQuote is
                // called without the lock. All rows are subscribed before any column takes one.
                const uint32_t quote = SubscribeRow(*m_rows[static_cast<size_t>(row)], row);
                if (quote != 0) quotes.push_back(quote);
            }
        }
        for (const RowPtr& row : m_rows) AddRowToColumns(*row);
        // A separate pass, so that each column hears AfterLoad only when every column has all its
        // rows.
        for (const auto& slot : m_columns) {
            if (CQuoteColumn* column = slot->GetColumn()) column->AfterLoad(*m_grid);
        }
    }
    goneColumns.clear();
    goneRows.clear();
    // The keys named the columns that went.
    m_sortKeys.clear();
    for (const uint32_t quote : quotes) m_feed.RequestQuote(quote);
}

int32_t CQuoteSheetModel::FindColumn(int32_t typeId, const std::string& title) const {
    for (int32_t column = 0; column < GetColumnCount(); ++column) {
        const CQuoteColumn* found = m_columns[static_cast<size_t>(column)]->GetColumn();
        if (found != nullptr && found->GetTypeId() == typeId && found->GetTitle() == title)
            return column;
    }
    return -1;
}

// Also the position a hidden slot would have if shown. With slots 0 to 3 and slot 1 hidden, slot 3
// gives 2, and ShownColumn(2) leads back to 3. A column past the end gives the number of all shown
// slots.
int32_t CQuoteSheetModel::ShownIndexOf(int32_t column) const {
    int32_t shown = 0;
    for (int32_t slot = 0; slot < std::min(column, GetColumnCount()); ++slot) {
        if (!IsColumnHidden(slot)) ++shown;
    }
    return shown;
}

int32_t CQuoteSheetModel::ShownColumn(int32_t n) const {
    for (int32_t slot = 0; slot < GetColumnCount(); ++slot) {
        if (IsColumnHidden(slot)) continue;
        // Counts n down over shown slots only; a negative n never meets zero here and ends in -1.
        if (n-- == 0) return slot;
    }
    return -1;
}

// The search starts one step beyond the column, so the column itself is not considered: -1 with
// step 1 finds the first shown slot, the column count with step -1 the last. The step must not be
// 0, or the loop could stay on a hidden slot.
int32_t CQuoteSheetModel::NextShownColumn(int32_t column, int32_t step) const {
    for (int32_t slot = column + step; slot >= 0 && slot < GetColumnCount(); slot += step) {
        if (!IsColumnHidden(slot)) return slot;
    }
    return -1;
}
