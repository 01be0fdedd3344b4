/*
 * Fills, queries, filters and sorts one text table held in memory. Spec texts are parsed elsewhere
 * into columns and rows, which AddColumn and AddRow then take in up to the size caps. Columns have
 * to be in place before rows arrive through AddSpecRow, since it cuts each row to the columns
 * present at that moment. A row may hold fewer cells than there are columns, so lookups and
 * filters test its length first. ToggleSort merely edits the sort keys; the rows move when
 * SortRows is called.
 */
#include "plotmere/windows/lists/list_model.h"

#include <algorithm>
#include <charconv>
#include <numeric>
#include <stdexcept>

#include "platform/ui/message_queue.h"
#include "plotmere/core/messages/program_messages.h"
#include "plotmere/windows/conditions/condition_set_list.h"
#include "plotmere/windows/conditions/edit_column_conditions.h"
#include "plotmere/windows/lists/list_specs.h"

namespace {

// The use bit of the condition sets' flag word: "Use Conditional Coloring on
// Report Columns".
constexpr int32_t kUseConditionsFlag = 1;

[[noreturn]] void ThrowIndex(const char* what) {
    throw std::invalid_argument(what);
}

// Whatever is not one of the first five operators counts as "<=", so CopyWhereNumber checks the
// range before it gets here. Equality is exact on doubles: "1.50" and 1.5 match because both read
// as the same value.
bool Holds(double x, double value, int32_t op) {
    switch (op) {
        case kFilterEqual:
            return x == value;
        case kFilterNotEqual:
            return x != value;
        case kFilterGreater:
            return x > value;
        case kFilterLess:
            return x < value;
        case kFilterGreaterEqual:
            return x >= value;
        default:
            return x <= value;
    }
}

CListColumn TextColumn(std::string title, int32_t role = kRoleNone) {
    CListColumn column;
    column.title = std::move(title);
    column.role = role;
    return column;
}

}  // namespace

// std::from_chars accepts neither leading blanks nor a '+', so both are stepped over by hand. "
// +12.5%" gives 12.5, and "1,234" gives 1 because the comma ends the number.
double ReadLeadingDecimal(std::string_view text) {
    size_t start = text.find_first_not_of(" \t\n\v\f\r");
    if (start == std::string_view::npos) return 0.0;
    if (text[start] == '+') ++start;
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data() + start, text.data() + text.size(),
                                              value, std::chars_format::general);
    // A number beyond the range of a double, such as 1e999, reports an error and reads as 0, just
    // like text without a number.
    return error == std::errc() ? value : 0.0;
}

CListModel::CListModel(int32_t listType) : m_listType(listType) {}

CListModel::~CListModel() {
    // The queued notices carry this object's address as a bare number. One delivered after the
    // destructor would hand its receiver a dangling pointer.
    platform::ui::DiscardPostedMessages(kWmListNotify,
                                        reinterpret_cast<platform::ui::LPARAM>(this));
}

bool CListModel::AddColumn(CListColumn column) {
    if (m_columns.size() >= kMostColumns) return false;
    m_columns.push_back(std::move(column));
    return true;
}

bool CListModel::AddColumnFromSpec(std::string_view spec) {
    return AddColumn(ParseColumnSpec(spec));
}

void CListModel::SetColumnsFromSpec(std::string_view text) {
    // Rows and sort keys stay; ClearContents is the call that drops them too.
    m_columns.clear();
    for (CListColumn& column : ParseColumnList(text)) {
        // Once the cap refuses one column it would refuse the rest as well.
        if (!AddColumn(std::move(column))) break;
    }
}

// Other columns keep their roles. If two end up as symbol columns, LookupName uses the leftmost.
void CListModel::SetColumnRole(size_t index) {
    if (index < m_columns.size()) m_columns[index].role = kRoleSymbol;
}

// Appends, as the two functions below do: columns already present stay in front of the new ones.
void CListModel::SetSymbolColumn() {
    AddColumn(TextColumn("Symbol", kRoleSymbol));
}

void CListModel::SetSymbolNameColumns() {
    AddColumn(TextColumn("Symbol", kRoleSymbol));
    AddColumn(TextColumn("Name"));
}

void CListModel::SetNameSymbolAltColumns() {
    AddColumn(TextColumn("Name"));
    AddColumn(TextColumn("Symbol", kRoleSymbol));
    AddColumn(TextColumn("Alt Name"));
}

bool CListModel::AddRow(CListRow row) {
    if (m_rows.size() >= kMostRows) return false;
    m_rows.push_back(std::move(row));
    return true;
}

bool CListModel::AddRowFromSpec(std::string_view text, int32_t flag) {
    return AddSpecRow(ParseRowSpec(text, flag));
}

// With three columns, "a/b/c/d" keeps a, b and c; with no columns yet, the row loses all its
// cells. Short rows are not padded, because an empty cell added here would be tested by the
// filters, while a missing one is dropped.
bool CListModel::AddSpecRow(CListRow row) {
    if (row.cells.size() > m_columns.size()) row.cells.resize(m_columns.size());
    return AddRow(std::move(row));
}

bool CListModel::AddRow1(std::string_view a) {
    return AddRow({{std::string(a)}, 0});
}

bool CListModel::AddRow2(std::string_view a, std::string_view b) {
    return AddRow({{std::string(a), std::string(b)}, 0});
}

bool CListModel::AddRow3(std::string_view a, std::string_view b, std::string_view c) {
    return AddRow({{ListTextWithSlashes(a), std::string(b), ListTextWithSlashes(c)}, 0});
}

bool CListModel::AddDollarRow(std::string_view a, std::string_view b) {
    return AddRow({{"$" + std::string(a), ListTextWithSlashes(b)}, 0});
}

bool CListModel::AddMarkedRow(std::string_view text) {
    return AddRow({{std::string(text)}, 1});
}

void CListModel::ClearContents() {
    caption.clear();
    leftHeading.clear();
    title.clear();
    rightHeading.clear();
    m_columns.clear();
    m_rows.clear();
    // The keys hold column indexes, which lose their meaning with the columns.
    m_sortKeys.clear();
}

const CListColumn& CListModel::GetColumn(size_t index) const {
    if (index >= m_columns.size()) ThrowIndex("list column index");
    return m_columns[index];
}

CListColumn& CListModel::GetColumn(size_t index) {
    if (index >= m_columns.size()) ThrowIndex("list column index");
    return m_columns[index];
}

const CListRow& CListModel::GetRow(size_t index) const {
    if (index >= m_rows.size()) ThrowIndex("list row index");
    return m_rows[index];
}

int32_t CListModel::FindColumn(std::string_view title) const {
    // Counting down with the decrement inside the test lets the unsigned index reach 0 without
    // wrapping. With the titles Name, Last, Name, a search for "Name" gives 2.
    for (size_t i = m_columns.size(); i-- > 0;) {
        if (m_columns[i].title == title) return static_cast<int32_t>(i);
    }
    return -1;
}

// The name comes from the last column titled "Name", the symbol from the first column with the
// symbol role. A matching row too short to have a name cell still counts as found and gives an
// empty name.
bool CListModel::LookupName(std::string_view symbol, std::string* name) const {
    const int32_t nameColumn = FindColumn("Name");
    int32_t symbolColumn = -1;
    for (size_t i = 0; i < m_columns.size() && symbolColumn < 0; ++i) {
        if (m_columns[i].role == kRoleSymbol) symbolColumn = static_cast<int32_t>(i);
    }
    if (nameColumn < 0 || symbolColumn < 0) return false;
    for (const CListRow& row : m_rows) {
        const auto& cells = row.cells;
        // The length test has to come first, or a short row would be read past its end.
        if (cells.size() <= static_cast<size_t>(symbolColumn) || cells[symbolColumn] != symbol)
            continue;
        *name = cells.size() > static_cast<size_t>(nameColumn) ? cells[nameColumn] : "";
        return true;
    }
    return false;
}

void CListModel::CopyDefinition(const CListModel& source) {
    // The source must be a different model: this clears the texts and columns before any are read.
    ClearContents();
    caption = source.caption;
    leftHeading = source.leftHeading;
    title = source.title;
    rightHeading = source.rightHeading;
    for (const CListColumn& column : source.m_columns) {
        // Copying field by field leaves the layout members of the new column at their defaults.
        // The conditions pointer is shared with the source, which works because
        // ApplyColumnConditions installs a new level set instead of editing the old one.
        CListColumn copy;
        copy.kind = column.kind;
        copy.title = column.title;
        copy.role = column.role;
        copy.exportable = column.exportable;
        copy.hasConditions = column.hasConditions;
        copy.conditions = column.conditions;
        m_columns.push_back(std::move(copy));
    }
}

void CListModel::CopyAll(const CListModel& source) {
    CopyDefinition(source);
    m_rows = source.m_rows;
}

template <typename Keep>
void CListModel::CopyRowsWhere(const CListModel& source, size_t column, const Keep& keep) {
    // Checked before CopyDefinition empties this model, so a bad column index throws with the old
    // contents intact.
    if (column >= source.m_columns.size()) ThrowIndex("list filter column");
    CopyDefinition(source);
    for (const CListRow& row : source.m_rows) {
        // A row without the cell has nothing to test: it never passes.
        if (row.cells.size() > column && keep(row.cells[column])) m_rows.push_back(row);
    }
}

void CListModel::CopyWhereTextEquals(const CListModel& source, size_t column,
                                     std::string_view text, bool notEqual) {
    // The comparison with notEqual inverts the test when it is set: cell "A" against text "B"
    // gives false, and false != true keeps the row.
    CopyRowsWhere(source, column,
                  [&](const std::string& cell) { return (cell == text) != notEqual; });
}

// Cells without a number take part as 0. With "> 10", "12.5 pts" passes and "n/a" does not; with
// "< 10", "n/a" passes.
void CListModel::CopyWhereNumber(const CListModel& source, size_t column, double value,
                                 int32_t op) {
    if (op < kFilterEqual || op > kFilterLessEqual) ThrowIndex("list filter operator");
    CopyRowsWhere(source, column, [&](const std::string& cell) {
        return Holds(ReadLeadingDecimal(cell), value, op);
    });
}

// Columns without a matching set keep the conditions they already had, and the result counts them
// too, so it does not tell how many matched.
size_t CListModel::ApplyColumnConditions() {
    if ((GetColumnConditions().GetFlags() & kUseConditionsFlag) == 0) return 0;
    for (CListColumn& column : m_columns) {
        const CConditionSet* set = FindConditionSet(column.title);
        if (set == nullptr) continue;
        auto copy = std::make_shared<CLevelSet>();
        copy->Copy(set->GetConditions());
        column.conditions = std::move(copy);
        column.hasConditions = 1;
    }
    return m_columns.size();
}

void CListModel::ClearColumnConditions() {
    for (CListColumn& column : m_columns) {
        column.hasConditions = 0;
        column.conditions.reset();
    }
}

int32_t CListModel::EditColumnConditions() {
    // The leading "::" selects the free function; without it the call would find this member again
    // and recurse without end.
    return ::EditColumnConditions();
}

// Repeated clicks with `add` take a column from no key to ascending, to descending and back to no
// key. The column's kind is stored in the key when the key is made.
void CListModel::ToggleSort(size_t column, bool add) {
    if (column >= m_columns.size()) ThrowIndex("list sort column");
    const auto index = static_cast<int32_t>(column);
    const int32_t kind = m_columns[column].kind;
    if (!add) {
        // Only a sole key flips. With keys on columns 2 and 5, a plain click on 2 leaves 2 alone
        // and ascending, even if it was descending before.
        if (m_sortKeys.size() == 1 && m_sortKeys[0].column == index)
            m_sortKeys[0].descending = m_sortKeys[0].descending != 0 ? 0 : 1;
        else
            m_sortKeys = {{index, 0, kind}};
        return;
    }
    const auto key = std::find_if(m_sortKeys.begin(), m_sortKeys.end(),
                                  [index](const CListSortKey& k) { return k.column == index; });
    if (key == m_sortKeys.end())
        m_sortKeys.push_back({index, 0, kind});
    else if (key->descending == 0)
        key->descending = 1;
    else
        m_sortKeys.erase(key);
}

// Sorts row indexes first and moves the rows once at the end, so the same index list can be
// returned to the caller.
std::vector<size_t> CListModel::SortRows() {
    std::vector<size_t> order(m_rows.size());
    std::iota(order.begin(), order.end(), size_t{0});
    if (m_sortKeys.empty()) return order;
    // The first key that tells two rows apart decides. Full ties must return false both ways, as
    // std::sort requires a strict ordering.
    const auto before = [this](size_t a, size_t b) {
        for (const CListSortKey& key : m_sortKeys) {
            if (const int c = CompareRows(m_rows[a], m_rows[b], key); c != 0) return c < 0;
        }
        return false;
    };
    for (size_t start = 0; start < order.size();) {
        // With six rows and a break at row 2, rows 0-1 and rows 3-5 are sorted separately. Testing
        // m_rows by position is valid here because no row has moved yet.
        if (m_rows[start].IsBreak()) {
            ++start;
            continue;
        }
        size_t end = start;
        while (end < order.size() && !m_rows[end].IsBreak()) ++end;
        std::sort(order.begin() + static_cast<ptrdiff_t>(start),
                  order.begin() + static_cast<ptrdiff_t>(end), before);
        start = end;
    }
    std::vector<CListRow> sorted;
    sorted.reserve(m_rows.size());
    // Each index occurs exactly once in the order, so no row is moved from twice.
    for (const size_t from : order) sorted.push_back(std::move(m_rows[from]));
    m_rows = std::move(sorted);
    return order;
}
