/*
 * Declares one wide address edit with OK and Cancel and binds it to the entry; the text is passed
 * on as typed, with no check here.
 */
#include "plotmere/dialogs/other/dlg_web_page.h"

#include "plotmere/dialogs/engine/decl_builders.h"

const dialogs::DialogDecl& CDlgWebPage::Declaration() {
    using namespace dialogs::decl;
    static const dialogs::DialogDecl decl{
        IDD,
        "Web Page",
        dialogs::BaseKind::kPlain,
        Join({{WithSize(TextEdit(kIdAddress, "Address:"), 320, 0)}, OkCancel()}),
        {}};
    return decl;
}

CDlgWebPage::CDlgWebPage()
    : BoundDialog(Declaration(), {dialogs::Bind(kIdAddress, &WebPageEntry::address)}) {}
