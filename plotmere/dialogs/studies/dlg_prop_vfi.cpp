/*
 * Declares the Volume Flow Indicator dialog and binds its settings to VFIValues; it gathers the
 * inputs of the formula and computes nothing itself. The limits are literals in the declaration,
 * and the three whole-number defaults in VFIValues equal their lower ends, 5, 1 and 1, so a raised
 * minimum needs its default raised too.
 */
#include "plotmere/dialogs/studies/dlg_prop_vfi.h"

#include "plotmere/dialogs/studies/study_controls.h"

const dialogs::DialogDecl& CDlgPropVFI::Declaration() {
    using namespace dialogs::decl;
    // Each spin has a named id of its own: the period's is 16002, not 17001 + 1, so renumbering an
    // edit does not move its spin.
    static const dialogs::DialogDecl decl{
        IDD,
        "Volume Flow Indicator",
        dialogs::BaseKind::kHelp,
        Join(
            {{DoubleEdit(kCutoff, "Minimum Change Cutoff:", dialogs::Range{0, 50}),
              DoubleEdit(kVolumeCap, "Maximum Volume Cutoff:", dialogs::Range{0, 50})},
             IntEditWithSpin(kPeriod, "VFI Period:", kPeriodSpin, {5, 1300}),
             IntEditWithSpin(kSmoothing, "Smoothing:", kSmoothingSpin, {1, 100}),
             IntEditWithSpin(kVolatilityPeriod, "Std Dev Period:", kVolatilityPeriodSpin, {1, 100}),
             {Check(kSimple, "Use Simplified Formula (for IPOs or limited data)"),
              ColorCombo(kZeroLineColor, "Zero Line:", true)},
             OutputSample(),
             ScaleChecks(),
             HelpButtons(true),
             OkCancel()}),
        {}};
    return decl;
}

// The line style is absent from the bindings because LineStudyDialog takes it from the member
// named line, which VFIValues must therefore keep.
CDlgPropVFI::CDlgPropVFI()
    : LineStudyDialog(Declaration(),
                      {dialogs::Bind(kCutoff, &VFIValues::cutoff),
                       dialogs::Bind(kVolumeCap, &VFIValues::volumeCap),
                       dialogs::Bind(kPeriod, &VFIValues::period),
                       dialogs::Bind(kSmoothing, &VFIValues::smoothing),
                       dialogs::Bind(kVolatilityPeriod, &VFIValues::volatilityPeriod),
                       dialogs::Bind(kSimple, &VFIValues::simple),
                       dialogs::Bind(kZeroLineColor, &VFIValues::zeroLineColor)}) {}
