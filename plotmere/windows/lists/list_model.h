#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "plotmere/windows/lists/list_column.h"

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
    // Throws std::out_of_range for an index outside the table: a caller's
    // error, which no server text can cause.
    const CListColumn& GetColumn(size_t index) const { return m_columns.at(index); }
    CListColumn& GetColumn(size_t index) { return m_columns.at(index); }
    const CListRow& GetRow(size_t index) const { return m_rows.at(index); }

    // The index of the last column titled exactly `title`; -1 when none.
    int32_t FindColumn(std::string_view title) const;
    // The "Name" cell of the first row whose symbol-column cell equals the
    // symbol; false (name untouched) without a "Name" column, a symbol
    // column or such a row.
    bool LookupName(std::string_view symbol, std::string* name) const;

    // Gives the columns their colour conditions through the installed
    // applier (SetColumnConditionsApplier) and returns what it returns; 0,
    // touching nothing, when none is installed.
    size_t ApplyColumnConditions();

private:
    bool AddRow(CListRow row);

    int32_t m_listType;
    int32_t m_loadState = kListNeverRequested;
    std::vector<CListColumn> m_columns;
    std::vector<CListRow> m_rows;
};

// What gives list columns their colour conditions (the column conditions of
// the market windows install it): the number of columns it went through, 0
// when conditional colouring is off. Empty removes it.
using ColumnConditionsApplier = std::function<size_t(CListModel&)>;
void SetColumnConditionsApplier(ColumnConditionsApplier applier);
