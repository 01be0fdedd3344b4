/*
 * Declares a single masked edit with OK and Cancel and binds it to the entry's password; comparing
 * or storing it is the caller's business.
 */
#include "plotmere/dialogs/other/dlg_password.h"

#include "plotmere/dialogs/engine/decl_builders.h"

const dialogs::DialogDecl& CDlgPassword::Declaration() {
    using namespace dialogs::decl;
    static const dialogs::DialogDecl decl{
        IDD,
        "Password",
        dialogs::BaseKind::kPlain,
        Join({{PasswordEdit(kIdPassword, "Password:")}, OkCancel()}),
        {}};
    return decl;
}

CDlgPassword::CDlgPassword()
    : BoundDialog(Declaration(), {dialogs::Bind(kIdPassword, &PasswordEntry::password)}) {}
