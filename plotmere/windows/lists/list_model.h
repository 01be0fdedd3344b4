#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "plotmere/windows/lists/list_column.h"
#include "plotmere/windows/lists/list_compare.h"

// The operators of CopyWhereNumber.
inline constexpr int32_t kFilterEqual = 0;         // "="
inline constexpr int32_t kFilterNotEqual = 1;      // "!="
inline constexpr int32_t kFilterGreater = 2;       // ">"
inline constexpr int32_t kFilterLess = 3;          // "<"
inline constexpr int32_t kFilterGreaterEqual = 4;  // ">="
inline constexpr int32_t kFilterLessEqual = 5;     // "<="

// The longest decimal number the text starts with (after blanks, in any
// locale), 0 when it starts with none: what a numeric filter reads in its
// cells and its value.
double ReadLeadingDecimal(std::string_view text);

// The load states of a list model.
inline constexpr int32_t kListNeverRequested = 0;
inline constexpr int32_t kListRequested = 1;
inline constexpr int32_t kListLoaded = 2;

// One table of text from the server (a scan, a report, a member list) or of
// the user's own: its columns, its rows and four heading texts. Models live
// in the server connection's list folders and are touched on the interface
// thread only; report windows and the control panel point at them and hear
// of changes through 0x81F6 (CListEntry).
class CListModel {
public:
    // A table holds at most this many rows and columns; what comes beyond is
    // dropped, so no server can make a list without end.
    static constexpr size_t kMostRows = 100000;
    static constexpr size_t kMostColumns = 256;

    // The creator gives the list type (the server connection's are 0-7, by
    // folder). Empty texts and tables, never requested.
    explicit CListModel(int32_t listType);
    // Withdraws the 0x81F6 notices still queued that name this model.
    ~CListModel();
    CListModel(const CListModel&) = delete;
    CListModel& operator=(const CListModel&) = delete;

    int32_t GetListType() const { return m_listType; }
    int32_t GetLoadState() const { return m_loadState; }
    void SetLoadState(int32_t state) { m_loadState = state; }

    // The caption and the three headings a report window paints above its
    // columns: left, centre (the title) and right.
    std::string caption;
    std::string leftHeading;
    std::string title;
    std::string rightHeading;

    // Columns.
    // Appends a column; false (nothing added) beyond kMostColumns.
    bool AddColumn(CListColumn column);
    // Appends a column from "title/role/type/$" (ParseColumnSpec).
    bool AddColumnFromSpec(std::string_view spec);
    // Replaces every column by those of "title:T/title:T/..."
    // (ParseColumnList); the roles are set afterwards with SetColumnRole.
    void SetColumnsFromSpec(std::string_view text);
    // Makes the column the symbol column (role 1); an index at or past the
    // column count is ignored.
    void SetColumnRole(size_t index);
    // Fixed column sets, all text and exportable: "Symbol" (the symbol
    // column); "Symbol" then "Name"; "Name", "Symbol" and "Alt Name".
    void SetSymbolColumn();
    void SetSymbolNameColumns();
    void SetNameSymbolAltColumns();

    // Rows. Each returns false (nothing added) beyond kMostRows.
    // A row from a '/'-separated line (ParseRowSpec), cut to the columns the
    // model has now: extra fields are dropped, a short line gives a short row.
    bool AddRowFromSpec(std::string_view text, int32_t flag);
    // A row ParseRowSpec made elsewhere (on another thread), cut the same way.
    bool AddSpecRow(CListRow row);
    // Fixed shapes, data rows: one cell; two; three (the first and third with
    // '_' turned into '/'); "$" + a and b (b with '_' turned into '/').
    bool AddRow1(std::string_view a);
    bool AddRow2(std::string_view a, std::string_view b);
    bool AddRow3(std::string_view a, std::string_view b, std::string_view c);
    bool AddDollarRow(std::string_view a, std::string_view b);
    // One cell, a break row.
    bool AddMarkedRow(std::string_view text);

    // Empties the texts, the columns and the rows, for a list the server
    // sends again; the type and the load state stay.
    void ClearContents();

    const std::vector<CListColumn>& Columns() const { return m_columns; }
    std::vector<CListColumn>& Columns() { return m_columns; }
    const std::vector<CListRow>& Rows() const { return m_rows; }
    size_t GetColumnCount() const { return m_columns.size(); }
    size_t GetRowCount() const { return m_rows.size(); }
    // Throw std::invalid_argument for an index outside the table: a caller's
    // error, which no server text can cause.
    const CListColumn& GetColumn(size_t index) const;
    CListColumn& GetColumn(size_t index);
    const CListRow& GetRow(size_t index) const;

    // The index of the last column titled exactly `title`; -1 when none.
    int32_t FindColumn(std::string_view title) const;
    // The "Name" cell of the first row whose symbol-column cell equals the
    // symbol; false (name untouched) without a "Name" column, a symbol
    // column or such a row.
    bool LookupName(std::string_view symbol, std::string* name) const;

    // Display copies (a report window's). Each first empties this model,
    // then takes the source's four texts and its columns (their definitions
    // and conditions, not their layout), then rows of it: all of them; those
    // whose cell in the column equals the text exactly, or differs from it
    // with kFilterNotEqual; or those whose cell, read as a decimal number
    // (its longest leading number, 0 without one), stands in the relation
    // kFilterEqual .. kFilterLessEqual to the value. Both filters drop rows
    // that have no cell in the column and test break rows like data rows.
    // The filters throw std::invalid_argument for a column outside the
    // source's or an unknown operator. The sort keys are not copied.
    void CopyAll(const CListModel& source);
    // The texts and columns alone, no rows.
    void CopyDefinition(const CListModel& source);
    void CopyWhereTextEquals(const CListModel& source, size_t column, std::string_view text,
                             bool notEqual = false);
    void CopyWhereNumber(const CListModel& source, size_t column, double value, int32_t op);

    // When conditional colouring of report columns is on (the use bit of the
    // program's condition sets), every column titled like a set takes a copy
    // of it; returns the column count then, 0 (touching nothing) when off.
    size_t ApplyColumnConditions();
    // Every column loses its conditions.
    void ClearColumnConditions();
    // The "Conditional Coloring" dialog on the program's condition sets
    // (EditColumnConditions of the conditions): 1 when the user changed them
    // with OK (and they were saved), 0 on Cancel. The caller re-applies them
    // to the report folders.
    static int32_t EditColumnConditions();

    // Sorting. A header click on the column: with `add` (Ctrl held) a column
    // that is no key is appended ascending, an ascending key turns
    // descending and a descending key goes; without, a sole key on the
    // column flips, else the column alone becomes the key, ascending. Throws
    // std::invalid_argument for a column outside the table.
    void ToggleSort(size_t column, bool add);
    const std::vector<CListSortKey>& SortKeys() const { return m_sortKeys; }
    // Sorts every run of data rows between break rows on its own by the
    // keys, the first deciding first; break rows never move and rows the
    // keys can't tell apart keep no particular order. Returns where each row
    // came from: row i of the result was row order[i] before.
    std::vector<size_t> SortRows();

private:
    bool AddRow(CListRow row);
    template <typename Keep>
    void CopyRowsWhere(const CListModel& source, size_t column, const Keep& keep);

    int32_t m_listType;
    int32_t m_loadState = kListNeverRequested;
    std::vector<CListColumn> m_columns;
    std::vector<CListRow> m_rows;
    std::vector<CListSortKey> m_sortKeys;
};
