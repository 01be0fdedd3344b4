/*
 * Describes the Directional Trend Index settings dialog and ties its controls to DTIValues.
 * Declaration() builds the layout, and the constructor hands it to the LineStudyDialog base with a
 * list that pairs control ids with fields. A setting needs its id in both places: once in the
 * layout, directly or through a helper, and once in the bindings.
 */
#include "plotmere/dialogs/studies/dlg_prop_dti.h"

#include "plotmere/dialogs/engine/property_ids.h"
#include "plotmere/dialogs/studies/study_controls.h"

using namespace dialogs::property_ids;
using namespace dialogs::study_ids;

const dialogs::DialogDecl& CDlgPropDTI::Declaration() {
    using namespace dialogs::decl;
    // The colour labels repeat, so only the ids tell them apart: "Higher:" then "Lower:" for
    // values above zero, but "Lower:" then "Higher:" for values below it.
    static const dialogs::DialogDecl decl{
        IDD,
        "Directional Trend Index",
        dialogs::BaseKind::kHelp,
        Join({ThreeLengths("EMA1:", "EMA2:", "EMA3:", kShortLengthRange),
              {Check(kColorBackground, "Color Background"), ColorCombo(kRisingPositive, "Higher:"),
               Beside(ColorCombo(kFallingPositive, "Lower:"), kRisingPositive),
               ColorCombo(kFallingNegative, "Lower:"),
               Beside(ColorCombo(kRisingNegative, "Higher:"), kFallingNegative)},
              ThresholdControls(),
              OutputSample(),
              ScaleChecks(),
              HelpButtons(true),
              OkCancel()}),
        {}};
    return decl;
}

// The line style has no binding here, because it is left to the base class.
CDlgPropDTI::CDlgPropDTI()
    : LineStudyDialog(Declaration(),
                      {dialogs::Bind(kFirstLength, &DTIValues::firstPeriod),
                       dialogs::Bind(kSecondLength, &DTIValues::secondPeriod),
                       dialogs::Bind(kThirdLength, &DTIValues::thirdPeriod),
                       dialogs::Bind(kColorBackground, &DTIValues::trendColumns),
                       dialogs::Bind(kUseThreshold, &DTIValues::useThreshold),
                       dialogs::Bind(kThreshold, &DTIValues::threshold),
                       dialogs::Bind(kRisingPositive, &DTIValues::risingPositiveColor),
                       dialogs::Bind(kFallingPositive, &DTIValues::fallingPositiveColor),
                       dialogs::Bind(kFallingNegative, &DTIValues::fallingNegativeColor),
                       dialogs::Bind(kRisingNegative, &DTIValues::risingNegativeColor)}) {}
