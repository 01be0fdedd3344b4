/*
 * Edits one title string, either as a dialog or through EditTitle, which wraps the whole exchange.
 */
#include "plotmere/dialogs/other/dlg_title.h"

#include "plotmere/dialogs/engine/decl_builders.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/engine/owner_steps.h"

const dialogs::DialogDecl& CDlgTitle::Declaration() {
    using namespace dialogs::decl;
    static const dialogs::DialogDecl decl{IDD,
                                          "Title",
                                          dialogs::BaseKind::kPlain,
                                          Join({{TextEdit(kIdTitle, "Title:")}, OkCancel()}),
                                          {}};
    return decl;
}

CDlgTitle::CDlgTitle()
    : BoundDialog(Declaration(), {dialogs::Bind(kIdTitle, &TitleEntry::title)}) {}

// The first step fills the dialog from title and the second copies the edited text back. The
// result tells only that OK was chosen, so it is true even when the text is unchanged.
bool EditTitle(std::string& title) {
    CDlgTitle dialog;
    return dialogs::RunPropertyDialog(
               dialog, [&](CDlgTitle& d) { d.Values().title = title; },
               [&](CDlgTitle& d) { title = d.Values().title; }) == dialogs::kIdOk;
}
