/*
 * Defines the Ergodic Oscillator dialog and connects it to ErgodicValues. The layout also carries
 * a rule that links the two histogram checks, so the declaration holds behaviour as well as
 * appearance. The constructor then binds the values by id and pairs three samples with their line
 * styles.
 */
#include "plotmere/dialogs/studies/dlg_prop_ergodic.h"

#include "plotmere/dialogs/engine/property_ids.h"
#include "plotmere/dialogs/studies/study_controls.h"

using namespace dialogs::property_ids;
using namespace dialogs::study_ids;

const dialogs::DialogDecl& CDlgPropErgodic::Declaration() {
    using namespace dialogs::decl;
    // The rule at the end lets the overlay check be used only while the histogram check is on, so
    // both checks must stay in the layout with it.
    static const dialogs::DialogDecl decl{
        IDD,
        "Ergodic Oscillator",
        dialogs::BaseKind::kHelp,
        Join({ThreeLengths("Length1:", "Length2:", "Signal:", kShortLengthRange),
              HistogramChecks("Overlay (Display both the Osc and the Histogram)"),
              {ColorCombo(kZeroLineColor, "Zero Line:", true)},
              OutputSample(0, "Oscillator:"),
              OutputSample(1, "Signal:"),
              OutputSample(2, "Histogram:"),
              ScaleChecks(),
              HelpButtons(true),
              OkCancel()}),
        {LinesWithHistogramRule()}};
    return decl;
}

// The third length is the signal period, despite its generic id; the label "Signal:" shows its
// role.
CDlgPropErgodic::CDlgPropErgodic()
    : LinesStudyDialog(Declaration(),
                       {dialogs::Bind(kFirstLength, &ErgodicValues::firstPeriod),
                        dialogs::Bind(kSecondLength, &ErgodicValues::secondPeriod),
                        dialogs::Bind(kThirdLength, &ErgodicValues::signalPeriod),
                        dialogs::Bind(kShowHistogram, &ErgodicValues::showHistogram),
                        dialogs::Bind(kLinesWithHistogram, &ErgodicValues::showLines),
                        dialogs::Bind(kZeroLineColor, &ErgodicValues::zeroLineColor)},
                       {{dialogs::study_ids::kSample, &ErgodicValues::eoLine},
                        {kSecondSample, &ErgodicValues::signalLine},
                        {kThirdSample, &ErgodicValues::histogramLine}}) {}
