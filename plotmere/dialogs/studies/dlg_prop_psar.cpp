/*
 * Provides the Parabolic SAR dialog, with three decimal settings bound to PSARValues.
 */
#include "plotmere/dialogs/studies/dlg_prop_psar.h"

#include "plotmere/dialogs/studies/study_controls.h"

const dialogs::DialogDecl& CDlgPropPSAR::Declaration() {
    using namespace dialogs::decl;
    static const dialogs::DialogDecl decl{
        IDD,
        "Parabolic SAR",
        dialogs::BaseKind::kHelp,
        Join({{DoubleEdit(kStart, "Start:"), DoubleEdit(kMaximum, "Max:"),
               DoubleEdit(kIncrement, "Increment:")},
              OutputSample(),
              ScaleChecks(),
              HelpButtons(true),
              OkCancel()}),
        {}};
    return decl;
}

// In the usual formula the factor begins at start, grows by increment and stops at maximum: 0.02,
// 0.02 and 0.2 reach the cap after nine steps.
CDlgPropPSAR::CDlgPropPSAR()
    : LineStudyDialog(Declaration(), {dialogs::Bind(kStart, &PSARValues::start),
                                      dialogs::Bind(kMaximum, &PSARValues::maximum),
                                      dialogs::Bind(kIncrement, &PSARValues::increment)}) {}
