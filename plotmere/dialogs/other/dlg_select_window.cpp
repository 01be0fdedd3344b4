/*
 * Lists the captions from Values() and gives back the index of the chosen one. List positions
 * serve directly as indexes into captions, so the list has to keep the order in which the strings
 * are added.
 */
#include "plotmere/dialogs/other/dlg_select_window.h"

#include "plotmere/dialogs/engine/decl_builders.h"
#include "plotmere/dialogs/engine/dialog_ids.h"

const dialogs::DialogDecl& CDlgSelectWindow::Declaration() {
    using namespace dialogs::decl;
    static const dialogs::DialogDecl decl{
        IDD,
        "Select Window",
        dialogs::BaseKind::kPlain,
        Join({{WithSize(ListBox(kIdList, "&Select Window:"), 260, 200)}, OkCancel()}),
        {}};
    return decl;
}

CDlgSelectWindow::CDlgSelectWindow() : BoundDialog(Declaration(), {}) {}

void CDlgSelectWindow::OnFillLists() {
    for (const std::string& caption : Values().captions) Controls().AddString(kIdList, caption);
    Controls().SetCurSel(kIdList, Values().selected);
}

void CDlgSelectWindow::OnOK() {
    // An index, not a caption, because two windows may share a caption.
    Values().selected = Controls().GetCurSel(kIdList);
    EndDialog(dialogs::kIdOk);
}
