/*
 * Builds the Hull Moving Average dialog from shared study controls and binds the length to
 * HullMovingAverageValues.
 */
#include "plotmere/dialogs/studies/dlg_prop_hull_ma.h"

#include "plotmere/dialogs/engine/property_ids.h"
#include "plotmere/dialogs/studies/study_controls.h"

const dialogs::DialogDecl& CDlgPropHullMA::Declaration() {
    using namespace dialogs::decl;
    // A function-local static is built on the first call and then shared by every instance, so the
    // returned reference stays valid while the program runs.
    static const dialogs::DialogDecl decl{IDD,
                                          "Hull Moving Average",
                                          dialogs::BaseKind::kHelp,
                                          Join({{SourceCombo()},
                                                Length(),
                                                OutputSample(),
                                                ScaleChecks(),
                                                HelpButtons(true),
                                                OkCancel()}),
                                          {}};
    return decl;
}

// Length is the one value bound here; the source list and the line style are left to
// LineStudyDialog.
CDlgPropHullMA::CDlgPropHullMA()
    : LineStudyDialog(Declaration(), {dialogs::Bind(dialogs::property_ids::kLength,
                                                    &HullMovingAverageValues::length)}) {}
