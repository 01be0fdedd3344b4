/*
 * Declares the trigger suite dialog and binds its mode and interval to QTSValues.
 */
#include "plotmere/dialogs/studies/dlg_prop_qts.h"

#include "plotmere/dialogs/engine/decl_builders.h"
#include "plotmere/dialogs/engine/property_ids.h"

const dialogs::DialogDecl& CDlgPropQTS::Declaration() {
    using namespace dialogs::decl;
    // All four radios name kStandard as the start of their group, so they exclude one another.
    static const dialogs::DialogDecl decl{
        IDD,
        "",
        dialogs::BaseKind::kHelp,
        Join({{Radio(kStandard, "QTS Standard", kStandard), Radio(kFast, "QTS Fast", kStandard),
               Radio(kBias, "QTS Bias", kStandard),
               Radio(kConfirmation, "QTS Confirmation", kStandard),
               IntervalCombo(dialogs::ListFill::kIntervalsWithDefault)},
              ScaleChecks(),
              HelpButtons(true),
              OkCancel()}),
        {}};
    return decl;
}

// The mode is the position of the chosen radio, so "QTS Bias", third in the list, is stored as 2.
// A new radio belongs at the end to keep existing modes valid.
CDlgPropQTS::CDlgPropQTS()
    : StudyDialog(Declaration(),
                  {dialogs::Bind(kStandard, &QTSValues::mode),
                   dialogs::Bind(dialogs::property_ids::kInterval, &QTSValues::interval)}) {}
