/*
 * Builds the True Strength Index dialog, where a good part of the form hangs on the histogram
 * check. The declaration carries the layout and one enabling rule; the constructor adds the
 * bindings to TSIValues and a sample for each line. Control ids are the link between layout, rule,
 * bindings and samples, so an id changed in one of them must change in the others.
 */
#include "plotmere/dialogs/studies/dlg_prop_tsi.h"

#include "plotmere/dialogs/engine/property_ids.h"
#include "plotmere/dialogs/studies/study_controls.h"

using namespace dialogs::property_ids;
using namespace dialogs::study_ids;

const dialogs::DialogDecl& CDlgPropTSI::Declaration() {
    using namespace dialogs::decl;
    // The rule acts on seven controls: the overlay check, which LinesWithHistogramRule puts first,
    // and the six listed here. For the histogram line it names the "Edit..." button, not the
    // sample. The four colours depend on the histogram check, not on "Color Background", and the
    // threshold pair is outside the rule.
    static const dialogs::DialogDecl decl{
        IDD,
        "True Strength Index",
        dialogs::BaseKind::kHelp,
        Join({ThreeLengths("Length1:", "Length2:", "Smoothing:", kShortLengthRange),
              HistogramChecks("Overlay TSI and Signal"),
              {Check(kColorBackground, "Color Background")},
              ThresholdControls("to change color."),
              {ColorCombo(kPositive, "Positive:"),
               Beside(ColorCombo(kCrossedUp, "Crossed Up:"), kPositive),
               ColorCombo(kNegative, "Negative:"),
               Beside(ColorCombo(kCrossedDown, "Crossed Down:"), kNegative)},
              OutputSample(0, "TSI:"),
              OutputSample(1, "Signal:"),
              OutputSample(2, "Histogram:"),
              ScaleChecks(),
              HelpButtons(true),
              OkCancel()}),
        {LinesWithHistogramRule(
            {kThirdSampleEdit, kColorBackground, kPositive, kCrossedUp, kNegative, kCrossedDown})}};
    return decl;
}

// The third length, labelled "Smoothing:", feeds signalPeriod. The line pairs must match the
// OutputSample indexes, 0 to 2, or a label would stand beside another line's style.
CDlgPropTSI::CDlgPropTSI()
    : LinesStudyDialog(Declaration(),
                       {dialogs::Bind(kFirstLength, &TSIValues::firstPeriod),
                        dialogs::Bind(kSecondLength, &TSIValues::secondPeriod),
                        dialogs::Bind(kThirdLength, &TSIValues::signalPeriod),
                        dialogs::Bind(kShowHistogram, &TSIValues::showHistogram),
                        dialogs::Bind(kLinesWithHistogram, &TSIValues::showLines),
                        dialogs::Bind(kColorBackground, &TSIValues::trendColumns),
                        dialogs::Bind(kUseThreshold, &TSIValues::useThreshold),
                        dialogs::Bind(kThreshold, &TSIValues::threshold),
                        dialogs::Bind(kPositive, &TSIValues::positiveColor),
                        dialogs::Bind(kCrossedUp, &TSIValues::crossedUpColor),
                        dialogs::Bind(kNegative, &TSIValues::negativeColor),
                        dialogs::Bind(kCrossedDown, &TSIValues::crossedDownColor)},
                       {{dialogs::study_ids::kSample, &TSIValues::tsiLine},
                        {kSecondSample, &TSIValues::signalLine},
                        {kThirdSample, &TSIValues::histogramLine}}) {}
