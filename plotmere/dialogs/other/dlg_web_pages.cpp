/*
 * Lets the user pick one name from a list supplied in Values(), and returns its index in the same
 * field that held the initial selection.
 */
#include "plotmere/dialogs/other/dlg_web_pages.h"

#include "plotmere/dialogs/engine/decl_builders.h"
#include "plotmere/dialogs/engine/dialog_ids.h"

const dialogs::DialogDecl& CDlgWebPages::Declaration() {
    using namespace dialogs::decl;
    static const dialogs::DialogDecl decl{
        IDD,
        "Web Pages",
        dialogs::BaseKind::kPlain,
        Join({{WithSize(ListBox(kIdList, ""), 260, 160)}, OkCancel()}),
        {}};
    return decl;
}

CDlgWebPages::CDlgWebPages() : BoundDialog(Declaration(), {}) {}

void CDlgWebPages::OnFillLists() {
    for (const std::string& name : Values().names) Controls().AddString(kIdList, name);
    // Has to follow the filling loop, since an index can only be selected once its string is in
    // the list.
    Controls().SetCurSel(kIdList, Values().selected);
}

void CDlgWebPages::OnOK() {
    // No selection is an answer of its own (-1), not a value to keep.
    Values().selected = Controls().GetCurSel(kIdList);
    // Reached without a selection too, so the caller must check for -1 before indexing names.
    EndDialog(dialogs::kIdOk);
}
