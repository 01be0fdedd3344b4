/*
 * Gathers the dialog's data on each call straight from the folders and the sector table, keeping
 * no state of its own beyond the two references.
 */
#include "plotmere/server/lists/server_index_lists.h"

#include "plotmere/server/lists/server_lists.h"
#include "plotmere/server/sectors/sector_tree.h"

std::vector<dialogs::IndexList> CServerIndexLists::GetIndexLists() const {
    std::vector<dialogs::IndexList> lists;
    for (const CListEntry* entry : m_lists.GetFolder(CServerLists::kIndexes).Entries()) {
        const CListModel* model = entry->GetModel();
        // An entry without a model has no rows to offer and is left out, whereas a model with no
        // rows still gives a list, an empty one.
        if (model == nullptr) continue;
        dialogs::IndexList list{entry->GetName(), {}};
        list.rows.reserve(model->GetRowCount());
        for (const CListRow& row : model->Rows()) list.rows.push_back(row.cells);
        lists.push_back(std::move(list));
    }
    return lists;
}

TextTreeNode CServerIndexLists::GetSectorTree() const {
    return FillSectorTree(m_sectors);
}
