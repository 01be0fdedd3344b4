/*
 * Declares the Volatility Bands dialog and binds its four numbers, leaving the three line styles
 * to BandSamples().
 */
#include "plotmere/dialogs/studies/dlg_prop_volatility_bands.h"

#include "plotmere/dialogs/studies/study_controls.h"

const dialogs::DialogDecl& CDlgPropVolatilityBands::Declaration() {
    using namespace dialogs::decl;
    // The sample indexes must stay upper, lower, median, since BandSamples() ties the first,
    // second and third samples to upperLine, lowerLine and middleLine.
    static const dialogs::DialogDecl decl{
        IDD,
        "Volatility Bands",
        dialogs::BaseKind::kHelp,
        Join({{SourceCombo(), IntEdit(kBandAverage, "Band Average:"),
               IntEdit(kSummingPeriod, "Summing Period:"),
               DoubleEdit(kDeviationFactor, "DeviationFactor:"),
               DoubleEdit(kLowBandAdjustment, "Low Band Adjustment:")},
              OutputSample(0, "Upper Band:"),
              OutputSample(1, "Lower Band:"),
              OutputSample(2, "Median:"),
              ScaleChecks(),
              HelpButtons(true),
              OkCancel()}),
        {}};
    return decl;
}

// BandSamples() is evaluated before the base is constructed, which is allowed because it is static
// and touches no object. It compiles only while VolatilityBandsValues has the three members it
// takes from BandLines.
CDlgPropVolatilityBands::CDlgPropVolatilityBands()
    : LinesStudyDialog(
          Declaration(),
          {dialogs::Bind(kBandAverage, &VolatilityBandsValues::bandAverage),
           dialogs::Bind(kSummingPeriod, &VolatilityBandsValues::summingPeriod),
           dialogs::Bind(kDeviationFactor, &VolatilityBandsValues::deviationFactor),
           dialogs::Bind(kLowBandAdjustment, &VolatilityBandsValues::lowBandAdjustment)},
          BandSamples()) {}
