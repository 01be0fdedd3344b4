/*
 * Lays out the CCI dialog and binds its length and band group to CCIValues. The source and the
 * line style have no binding here and are left to LineStudyDialog.
 */
#include "plotmere/dialogs/studies/dlg_prop_cci.h"

#include "plotmere/dialogs/engine/property_ids.h"

const dialogs::DialogDecl& CDlgPropCCI::Declaration() {
    using namespace dialogs::decl;
    static const dialogs::DialogDecl decl{IDD,
                                          "CCI",
                                          dialogs::BaseKind::kHelp,
                                          Join({{SourceCombo()},
                                                Length(),
                                                BandGroup(dialogs::FixedList::kDisplayTypeBand),
                                                ScaleChecks(),
                                                HelpButtons(true),
                                                OkCancel()}),
                                          {}};
    return decl;
}

namespace {

std::vector<dialogs::Binding<CCIValues>> CCIBindings() {
    // The band entries come ready made for the nested bands member, so a change to that group
    // needs no edit here.
    std::vector<dialogs::Binding<CCIValues>> bindings = dialogs::BandBindings(&CCIValues::bands);
    bindings.push_back(dialogs::Bind(dialogs::property_ids::kLength, &CCIValues::length));
    return bindings;
}

}  // namespace

// Both arguments come from functions that need no dialog object, as they run before the base is
// constructed.
CDlgPropCCI::CDlgPropCCI() : LineStudyDialog(Declaration(), CCIBindings()) {}
