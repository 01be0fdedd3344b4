/*
 * Declares the "Adaptive Moving Average" property page and binds its three periods to
 * AdaptiveMovingAverageValues. The declaration also places a source combo and one line sample;
 * neither is bound in this constructor, which hands only the periods to LineStudyDialog.
 */
#include "plotmere/dialogs/studies/dlg_prop_adaptive_ma.h"

#include "plotmere/dialogs/engine/property_ids.h"
#include "plotmere/dialogs/studies/study_controls.h"

const dialogs::DialogDecl& CDlgPropAdaptiveMA::Declaration() {
    using namespace dialogs::decl;
    using dialogs::property_ids::kLengthRange;
    // The fastest and slowest edits share kLengthRange, 1 to 1000, so a change to that range
    // reaches both. The ids in the declaration are the ones the constructor binds, so the two must
    // change together.
    static const dialogs::DialogDecl decl{IDD,
                                          "Adaptive Moving Average",
                                          dialogs::BaseKind::kHelp,
                                          Join({{SourceCombo()},
                                                Length(),
                                                {IntEdit(kFastest, "Fastest:", kLengthRange),
                                                 IntEdit(kSlowest, "Slowest:", kLengthRange)},
                                                OutputSample(),
                                                ScaleChecks(),
                                                HelpButtons(true),
                                                OkCancel()}),
                                          {}};
    return decl;
}

CDlgPropAdaptiveMA::CDlgPropAdaptiveMA()
    : LineStudyDialog(
          Declaration(),
          {dialogs::Bind(dialogs::property_ids::kLength, &AdaptiveMovingAverageValues::length),
           dialogs::Bind(kFastest, &AdaptiveMovingAverageValues::fastest),
           dialogs::Bind(kSlowest, &AdaptiveMovingAverageValues::slowest)}) {}
