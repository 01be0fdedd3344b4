/*
 * Collects a search text and two options; the search itself is left to the caller, who reads
 * Values() afterwards. Everything here is declaration and bindings.
 */
#include "plotmere/dialogs/other/dlg_find.h"

#include "plotmere/dialogs/engine/decl_builders.h"
#include "plotmere/dialogs/engine/dialog_ids.h"

const dialogs::DialogDecl& CDlgFind::Declaration() {
    using namespace dialogs::decl;
    static const dialogs::DialogDecl decl{
        IDD,
        "Find",
        dialogs::BaseKind::kPlain,
        {TextEdit(kIdText, "Find What:"), Check(kIdMatchCase, "Match Case"),
         Check(kIdWholeWord, "Match Whole Word"), Button(dialogs::kIdOk, "Find"),
         Button(dialogs::kIdCancel, "Cancel")},
        {}};
    return decl;
}

// The two check boxes are bound to int32_t fields, both 0 by default, so a fresh dialog opens with
// them unticked.
CDlgFind::CDlgFind()
    : BoundDialog(Declaration(), {dialogs::Bind(kIdText, &FindValues::text),
                                  dialogs::Bind(kIdMatchCase, &FindValues::matchCase),
                                  dialogs::Bind(kIdWholeWord, &FindValues::wholeWord)}) {}
