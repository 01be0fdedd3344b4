/*
 * Declares the ADX-DMI property page and binds two periods, two display checks and three line
 * styles to ADXValues. The "Length" edit feeds dmiPeriod and "Smoothing" feeds adxPeriod.
 */
#include "plotmere/dialogs/studies/dlg_prop_adx.h"

#include "plotmere/dialogs/engine/property_ids.h"
#include "plotmere/dialogs/studies/study_controls.h"

using namespace dialogs::property_ids;
using namespace dialogs::study_ids;

const dialogs::DialogDecl& CDlgPropADX::Declaration() {
    using namespace dialogs::decl;
    // The smoothing spin uses the id kOffsetSpin, so another control with that id can't be added
    // to this page.
    static const dialogs::DialogDecl decl{
        IDD,
        "Average Directional Movement (ADX-DMI)",
        dialogs::BaseKind::kHelp,
        Join({Length(),
              IntEditWithSpin(kSmoothing, "Smoothing:", kOffsetSpin, kLengthRange),
              {Check(kShowDMI, "Display +DI and -DI"), Check(kShowADX, "Display ADX")},
              OutputSample(0, "+DI:"),
              OutputSample(1, "-DI:"),
              OutputSample(2, "ADX:"),
              ScaleChecks(),
              HelpButtons(true),
              OkCancel()}),
        {}};
    return decl;
}

// The samples are listed in the order of the OutputSample numbers above: 0 is +DI, 1 is -DI and 2
// is ADX. Swapping two entries would edit one line's style under the other's label.
CDlgPropADX::CDlgPropADX()
    : LinesStudyDialog(Declaration(),
                       {dialogs::Bind(kLength, &ADXValues::dmiPeriod),
                        dialogs::Bind(kSmoothing, &ADXValues::adxPeriod),
                        dialogs::Bind(kShowDMI, &ADXValues::showDMI),
                        dialogs::Bind(kShowADX, &ADXValues::showADX)},
                       {{dialogs::study_ids::kSample, &ADXValues::plusLine},
                        {kSecondSample, &ADXValues::minusLine},
                        {kThirdSample, &ADXValues::adxLine}}) {}
