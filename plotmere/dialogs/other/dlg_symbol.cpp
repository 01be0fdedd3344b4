/*
 * Takes one symbol through a bound edit. The buttons are declared by hand instead of with
 * OkCancel() so that the OK button can read "Load"; its id is still kIdOk.
 */
#include "plotmere/dialogs/other/dlg_symbol.h"

#include "plotmere/dialogs/engine/decl_builders.h"
#include "plotmere/dialogs/engine/dialog_ids.h"

const dialogs::DialogDecl& CDlgSymbol::Declaration() {
    using namespace dialogs::decl;
    static const dialogs::DialogDecl decl{
        IDD,
        "Symbol",
        dialogs::BaseKind::kPlain,
        {TextEdit(kIdSymbol, "Symbol:"), Button(dialogs::kIdOk, "Load"),
         Button(dialogs::kIdCancel, "Cancel")},
        {}};
    return decl;
}

CDlgSymbol::CDlgSymbol()
    : BoundDialog(Declaration(), {dialogs::Bind(kIdSymbol, &SymbolEntry::symbol)}) {}
