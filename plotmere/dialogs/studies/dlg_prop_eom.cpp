/*
 * Sets up the Ease of Movement dialog: a static layout plus two tables that connect it to
 * EOMValues. One table binds plain values by control id, the other pairs each line sample with a
 * CPlotStyle member.
 */
#include "plotmere/dialogs/studies/dlg_prop_eom.h"

#include "plotmere/dialogs/engine/property_ids.h"
#include "plotmere/dialogs/studies/study_controls.h"

using namespace dialogs::study_ids;

const dialogs::DialogDecl& CDlgPropEOM::Declaration() {
    using namespace dialogs::decl;
    // The period uses two ids, kPeriod for the edit and kPeriodSpin for its spin button.
    static const dialogs::DialogDecl decl{
        IDD,
        "Ease of Movement",
        dialogs::BaseKind::kHelp,
        Join({IntEditWithSpin(kPeriod, "Smoothing:", kPeriodSpin,
                              dialogs::property_ids::kLengthRange),
              {AverageTypeCombo(), ColorCombo(kZeroLineColor, "Zero Line:", true)},
              OutputSample(0, "EOM:"),
              OutputSample(1, "Signal:"),
              ScaleChecks(),
              HelpButtons(true),
              OkCancel()}),
        {}};
    return decl;
}

// Only the edit is bound, since the spin button holds no setting of its own.
CDlgPropEOM::CDlgPropEOM()
    : LinesStudyDialog(Declaration(),
                       {dialogs::Bind(kPeriod, &EOMValues::period),
                        dialogs::Bind(kAverageType, &EOMValues::method),
                        dialogs::Bind(kZeroLineColor, &EOMValues::zeroLineColor)},
                       {{dialogs::study_ids::kSample, &EOMValues::eomLine},
                        {kSecondSample, &EOMValues::signalLine}}) {}
