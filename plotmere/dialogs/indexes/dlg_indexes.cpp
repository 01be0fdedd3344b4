/*
 * Fills a tree from the installed host and turns the selected leaf into a symbol. OnFillLists
 * records the heading items in m_headings, and SelectedSymbol consults that set, so a double click
 * and OK judge a selection by the same rule. Both end in OnOK, which stores the symbol before
 * closing.
 */
#include "plotmere/dialogs/indexes/dlg_indexes.h"

#include "platform/ui/dialog_service.h"
#include "plotmere/dialogs/engine/decl_builders.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/indexes/index_lists_host.h"

namespace {

// Inserts the item before its children, since each child needs its parent's handle. Only the
// handle of the item itself is returned; those of the descendants are dropped.
int32_t InsertItems(dialogs::ControlAccess& controls, int32_t parent,
                    const TextTreeNode& item) {
    const int32_t inserted = controls.InsertTreeItem(CDlgIndexes::kIdTree, parent, item.text);
    for (const TextTreeNode& child : item.children)
        InsertItems(controls, inserted, child);
    return inserted;
}

}  // namespace

const dialogs::DialogDecl& CDlgIndexes::Declaration() {
    using namespace dialogs::decl;
    static const dialogs::DialogDecl decl{
        IDD,
        "Indexes",
        dialogs::BaseKind::kPlain,
        Join({{WithSize(Tree(kIdTree, ""), 320, 300)}, OkCancel()}),
        {}};
    return decl;
}

CDlgIndexes::CDlgIndexes() : BoundDialog(Declaration(), {}) {}

void CDlgIndexes::OnFillLists() {
    const dialogs::IndexListsHost* host = dialogs::GetIndexListsHost();
    // Without a host the tree stays empty, and OK can then only report that nothing is selected.
    if (host == nullptr) return;
    for (const dialogs::IndexList& list : host->GetIndexLists()) {
        const int32_t top = Controls().InsertTreeItem(kIdTree, 0, list.name);
        m_headings.insert(top);
        for (const std::vector<std::string>& cells : list.rows) {
            // Both of the first two cells are read below, so a shorter row is skipped.
            if (cells.size() < 2) continue;
            Controls().InsertTreeItem(kIdTree, top, cells[0] + " - " + cells[1]);
        }
    }
    const TextTreeNode sectors = host->GetSectorTree();
    // Only the root becomes a heading, so a sector with no groups under it still counts as a
    // symbol.
    if (!sectors.text.empty()) m_headings.insert(InsertItems(Controls(), 0, sectors));
}

std::string CDlgIndexes::SelectedSymbol() {
    const int32_t item = Controls().GetTreeSelection(kIdTree);
    // Item 0 means no selection here; as a parent in OnFillLists it means the top level.
    if (item == 0 || Controls().TreeItemHasChildren(kIdTree, item)) return {};
    // A list's or the sectors' heading names no symbol, even with nothing
    // under it.
    if (m_headings.count(item) != 0) return {};
    const std::string text = Controls().GetTreeItemText(kIdTree, item);
    // "ABC - Some Index" gives "ABC". Without a blank, find returns npos and the whole text is
    // taken.
    return text.substr(0, text.find(' '));
}

bool CDlgIndexes::OnCommand(int32_t id) {
    if (id != kIdTree) return false;
    // A double click: on a leaf it is OK; on a folder it only opens it.
    if (!SelectedSymbol().empty()) OnOK();
    return true;
}

void CDlgIndexes::OnOK() {
    const std::string symbol = SelectedSymbol();
    if (symbol.empty()) {
        MessageBox("No Symbol Selected", platform::ui::kMbIconExclamation);
        return;
    }
    Values().symbol = symbol;
    EndDialog(dialogs::kIdOk);
}
