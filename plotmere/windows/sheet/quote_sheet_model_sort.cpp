// Sorting the sheet's rows by the keys of header clicks.
#include <algorithm>

#include "plotmere/windows/quotes/column_slot.h"
#include "plotmere/windows/sheet/quote_sheet_model.h"

bool CQuoteSheetModel::ClickSortColumn(int32_t column, bool control) {
    const CColumnSlot* slot = GetColumnSlot(column);
    if (slot == nullptr || slot->GetColumn() == nullptr) return false;
    FollowSortColumns();
    ChangeSortKeys(m_sortKeys, column, *slot->GetColumn(), control);
    SortRows();
    return true;
}

bool CQuoteSheetModel::SortRows() {
    FollowSortColumns();
    if (m_sortKeys.empty()) return false;
    std::lock_guard guard(m_lock);
    SortRowsByKeys(m_rows, m_sortKeys);
    RowsReordered();
    return true;
}

// A column object is found by its address only while it is in a slot, so a
// key never reaches a column that was freed.
void CQuoteSheetModel::FollowSortColumns() {
    std::erase_if(m_sortKeys, [this](CSortKey& key) {
        for (int32_t column = 0; column < GetColumnCount(); ++column) {
            if (m_columns[static_cast<size_t>(column)]->GetColumn() != key.object) continue;
            key.column = column;
            return false;
        }
        return true;
    });
}
