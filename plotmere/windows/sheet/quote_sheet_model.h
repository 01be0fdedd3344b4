#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ui/window_handle.h"
#include "plotmere/core/threads/lock_order.h"
#include "plotmere/windows/quotes/quote_rows.h"
#include "plotmere/windows/quotes/rows_by_subject.h"
#include "plotmere/windows/sheet/sort_key.h"

class CColumnSlot;
class CDataSeries;
class CQuoteColumn;
class CQuoteItem;
class CTaggedFile;
class IQuoteSheetFeed;

// The quote sheet's contents without a window: the rows (one CQuoteItem a
// row), the column slots, the lookup of rows by quote handle, the sort keys,
// and the symbols and cells as text. The window that shows it holds one and
// repaints after each change; quotes and series reach rows through the feed.
//
// Locks: the lock (recursive) guards the row and column arrays, every row's
// symbol, handle and position, and the columns' per-row state; it is taken
// before any lock of the data feed, the series cache or a series
// (plotmere/core/threads/lock_order.h), and quote handles, series
// and columns that leave are released only after it is left. Rows and
// columns change on one thread only; others read them under the lock.
// Indexes that don't exist change nothing.
class CQuoteSheetModel : public IQuoteRows {
public:
    using RowPtr = std::unique_ptr<CQuoteItem>;
    using SlotPtr = std::unique_ptr<CColumnSlot>;

    // New rows name `grid` as theirs (the model itself when null).
    explicit CQuoteSheetModel(IQuoteSheetFeed& feed, const IQuoteRows* grid = nullptr);
    // Clear().
    ~CQuoteSheetModel() override;
    CQuoteSheetModel(const CQuoteSheetModel&) = delete;
    CQuoteSheetModel& operator=(const CQuoteSheetModel&) = delete;

    platform::RankedRecursiveMutex& GetLock() const { return m_lock; }
    // The window new rows and slots belong to (their columns' notices go there).
    void SetOwner(platform::ui::WindowHandle owner) { m_owner = owner; }
    RowPtr NewRow() const;
    SlotPtr NewSlot(int32_t width) const;
    // Every row and slot and the sort keys go; the rows release their quote
    // handles and series after the lock is left.
    void Clear();

    // --- Rows (quote_sheet_model.cpp) ----------------------------------------
    int32_t GetRowCount() const override;
    CQuoteItem* GetRowItem(int32_t row) const override;
    // Under the lock: the row holding the quote handle, -1 none.
    int32_t RowOfQuote(uint32_t quote) const;
    // Under the lock: the rows, in their order, that a notice of the series
    // (of the quote handle) is for: the row whose own daily series (quote) it
    // is and the rows a column names for it. Costs what those rows cost,
    // whatever the number of rows.
    std::vector<int32_t> RowsHearingSeries(const CDataSeries* series) const;
    std::vector<int32_t> RowsHearingQuote(uint32_t quote) const;
    // Under the lock: the row of the row id (CQuoteItem::GetRowId), -1 none.
    int32_t RowOfId(uint64_t rowId) const;
    // Puts the symbol (empty: none) into the row, appending empty rows until
    // the row exists (a negative row appends one). The row's columns forget
    // it, its quote handle and series go, with a symbol it is subscribed
    // anew and the columns take it again; then its quote is asked for.
    // Returns the row.
    int32_t SetRowSymbol(const std::string& symbol, int32_t row);
    // Appends every row's symbol that is not empty.
    void GetSymbols(std::vector<std::string>& symbols) const;
    // The first row of each symbol the sheet holds.
    std::unordered_map<std::string, int32_t> RowsBySymbol() const;
    // An empty row at the index, or empty rows appended up to it.
    void InsertEmptyRow(int32_t row);
    // False for a row that doesn't exist.
    bool DeleteRow(int32_t row);
    void ClearAllRows();
    // Takes the row out, then puts it back at the target when that is a row
    // of what is left, else after empty rows that fill up to the row above
    // it. Where the row went.
    int32_t MoveRow(int32_t row, int32_t target);
    // After the rows changed their order: the lookup by quote handle follows.
    void RowsReordered();

    // --- Columns (quote_sheet_model.cpp) -------------------------------------
    int32_t GetColumnCount() const;
    // Null outside 0..count-1.
    CColumnSlot* GetColumnSlot(int32_t column) const;
    bool IsColumnHidden(int32_t column) const;
    bool AnyColumnHidden() const;
    // While any column is a script column.
    bool HasScriptColumns() const { return m_hasScriptColumns; }
    // The column into the slot in place of its column, or into a new slot of
    // the width appended when the slot doesn't exist; every row is added to
    // it. Null, and nothing changed, for a null column.
    CQuoteColumn* PlaceColumn(int32_t column, std::unique_ptr<CQuoteColumn> made, int32_t width);
    // The column into a new slot of the width inserted at the index, or
    // appended when the index is outside the slots; every row is added to
    // it. Null, and nothing changed, for a null column.
    CQuoteColumn* InsertColumn(int32_t column, std::unique_ptr<CQuoteColumn> made, int32_t width);
    // An empty slot of the width at the index, or appended.
    void InsertEmptyColumn(int32_t column, int32_t width);
    // False for a slot that doesn't exist.
    bool DeleteColumn(int32_t column);
    // The slot stays, empty. False for a slot that doesn't exist.
    bool ClearColumn(int32_t column);
    // Two existing slots change places.
    void SwapColumns(int32_t a, int32_t b);
    // The slot's column forgets every row, takes them again and works out those with a symbol
    // (after its properties changed). False for a slot without a column.
    bool RetakeRows(int32_t column);
    // Every slot goes; each column comes in a new slot of its width with
    // every row added, after `newRows` empty rows were appended. No sort keys.
    void ResetColumns(std::vector<std::unique_ptr<CQuoteColumn>> made,
                      const std::vector<int32_t>& widths, int32_t newRows);
    // Every slot, and with `rows` every row, in place of the sheet's; the
    // new rows are subscribed and every row is added to the new columns,
    // which then hear AfterLoad. No sort keys.
    void ReplaceContents(std::vector<SlotPtr> columns, std::vector<RowPtr>* rows);
    // The first slot whose column has the kind and title; -1 none.
    int32_t FindColumn(int32_t typeId, const std::string& title) const;
    // The number of shown slots before the slot, the slot of the n-th shown
    // one, and the next shown slot from the column in the step's direction
    // (-1 none).
    int32_t ShownIndexOf(int32_t column) const;
    int32_t ShownColumn(int32_t n) const;
    int32_t NextShownColumn(int32_t column, int32_t step) const;

    // --- Cells and texts (quote_sheet_model_text.cpp) ------------------------
    // The column's value of the row; no value for a row or column that
    // doesn't exist, an empty slot, or a cell without a value.
    double GetColumnValueByIndex(int32_t row, int32_t column) const;
    // The same for the first column titled so.
    double GetColumnValueByTitle(int32_t row, const std::string& title) const;
    // The pieces of the text, split at CR, LF and ',' (empty pieces skipped),
    // into consecutive rows from the row (-1: after the last); the number of
    // pieces put.
    int32_t PutSymbols(const std::string& text, int32_t row);
    // The title of every slot (hidden ones too, empty slots empty), then the
    // cell texts of every row that has a quote handle, as comma-separated
    // values. A field holding ',', '"' or a line end is quoted.
    std::string DataAsCsv() const;
    // The slots' group, then with `rows` the rows' group, of a layout record.
    void SaveContents(CTaggedFile& file, bool rows) const;

    // --- Sorting (quote_sheet_model_sort.cpp) --------------------------------
    // The keys, primary first. A key's column index follows its column when
    // columns move; a key whose column goes goes with it.
    const std::vector<CSortKey>& GetSortKeys() const { return m_sortKeys; }
    // A click on the header of the column (see ChangeSortKeys), then the rows
    // sorted. False, and nothing changed, for an empty slot or a column that
    // doesn't exist.
    bool ClickSortColumn(int32_t column, bool control);
    // Sorts the rows by the keys under the lock; false without keys (the
    // rows stay).
    bool SortRows();
    void ClearSortKeys() { m_sortKeys.clear(); }
    // Keys follow their columns to where they are now; keys whose column
    // went are dropped.
    void FollowSortColumns();

private:
    // Under the lock: the row's handle and series leave the lookups.
    void ForgetHandle(const CQuoteItem& item);
    // The row indexes of the row ids, in row order, each once; ids of rows
    // that went are left out.
    std::vector<int32_t> RowsOfIds(std::vector<uint64_t>& rowIds) const;
    // Under the lock: the row subscribed through the feed and found at the
    // row by its handle. The handle, for RequestQuote once the lock is left.
    uint32_t SubscribeRow(CQuoteItem& item, int32_t row);
    // Columns take a row without its series lock held (see the .cpp).
    void AddRowToColumns(CQuoteItem& item);
    // Under the lock: the row as it leaves its columns, for good or not.
    void RemoveRowFromColumns(CQuoteItem& item, bool forGood);
    void AddAllRowsTo(CQuoteColumn& column);
    void RecomputeHasScriptColumns();

    IQuoteSheetFeed& m_feed;
    const IQuoteRows* const m_grid;
    platform::ui::WindowHandle m_owner = platform::ui::kNoWindow;
    mutable platform::RankedRecursiveMutex m_lock{kQuoteSheetLockRank};
    std::vector<SlotPtr> m_columns;
    std::vector<RowPtr> m_rows;
    // The row of each quote handle, under the lock.
    std::unordered_map<uint32_t, int32_t> m_rowOfHandle;
    // The rows whose own daily series each series is, by row id.
    RowsBySubject<const CDataSeries*> m_rowsOfSeries;
    // The row of each row id, refreshed whole when it proves stale (after the
    // rows moved); under the lock.
    mutable std::unordered_map<uint64_t, int32_t> m_rowOfId;
    bool m_hasScriptColumns = false;
    std::vector<CSortKey> m_sortKeys;
};
