#include "plotmere/dialogs/other/dlg_title.h"

#include "plotmere/dialogs/engine/decl_builders.h"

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
