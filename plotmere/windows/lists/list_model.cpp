#include "plotmere/windows/lists/list_model.h"

#include "platform/ui/message_ids.h"
#include "platform/ui/message_queue.h"
#include "plotmere/windows/lists/list_specs.h"

namespace {

ColumnConditionsApplier& Applier() {
    static ColumnConditionsApplier applier;
    return applier;
}

CListColumn TextColumn(std::string title, int32_t role = kRoleNone) {
    CListColumn column;
    column.title = std::move(title);
    column.role = role;
    return column;
}

}  // namespace

void SetColumnConditionsApplier(ColumnConditionsApplier applier) {
    Applier() = std::move(applier);
}

CListModel::CListModel(int32_t listType) : m_listType(listType) {}

CListModel::~CListModel() {
    platform::ui::DiscardPostedMessages(platform::ui::kWmListNotify,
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
    m_columns.clear();
    for (CListColumn& column : ParseColumnList(text)) {
        if (!AddColumn(std::move(column))) break;
    }
}

void CListModel::SetColumnRole(size_t index) {
    if (index < m_columns.size()) m_columns[index].role = kRoleSymbol;
}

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
}

int32_t CListModel::FindColumn(std::string_view title) const {
    for (size_t i = m_columns.size(); i-- > 0;) {
        if (m_columns[i].title == title) return static_cast<int32_t>(i);
    }
    return -1;
}

bool CListModel::LookupName(std::string_view symbol, std::string* name) const {
    const int32_t nameColumn = FindColumn("Name");
    int32_t symbolColumn = -1;
    for (size_t i = 0; i < m_columns.size() && symbolColumn < 0; ++i) {
        if (m_columns[i].role == kRoleSymbol) symbolColumn = static_cast<int32_t>(i);
    }
    if (nameColumn < 0 || symbolColumn < 0) return false;
    for (const CListRow& row : m_rows) {
        const auto& cells = row.cells;
        if (cells.size() <= static_cast<size_t>(symbolColumn) || cells[symbolColumn] != symbol)
            continue;
        *name = cells.size() > static_cast<size_t>(nameColumn) ? cells[nameColumn] : "";
        return true;
    }
    return false;
}

size_t CListModel::ApplyColumnConditions() {
    const ColumnConditionsApplier& applier = Applier();
    return applier ? applier(*this) : 0;
}
