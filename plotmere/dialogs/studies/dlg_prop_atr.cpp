/*
 * Lays out the Average True Range dialog and binds its period, shift and average type to
 * ATRValues. The line style is not among the bindings; this class leaves it to LineStudyDialog.
 */
#include "plotmere/dialogs/studies/dlg_prop_atr.h"

#include "plotmere/dialogs/engine/property_ids.h"
#include "plotmere/dialogs/studies/study_controls.h"

const dialogs::DialogDecl& CDlgPropATR::Declaration() {
    using namespace dialogs::decl;
    // Built on the first call and kept for the rest of the run, so every dialog object can share
    // the one reference.
    static const dialogs::DialogDecl decl{IDD,
                                          "Average True Range",
                                          dialogs::BaseKind::kHelp,
                                          Join({Length(),
                                                Offset(),
                                                {AverageTypeCombo()},
                                                OutputSample(),
                                                ScaleChecks(),
                                                HelpButtons(true),
                                                OkCancel()}),
                                          {}};
    return decl;
}

// Length() and Offset() create their controls under shared ids, so the bindings must use those
// same ids and not constants of this class.
CDlgPropATR::CDlgPropATR()
    : LineStudyDialog(Declaration(),
                      {dialogs::Bind(dialogs::property_ids::kLength, &ATRValues::period),
                       dialogs::Bind(dialogs::property_ids::kOffset, &ATRValues::shift),
                       dialogs::Bind(dialogs::study_ids::kAverageType, &ATRValues::method)}) {}
