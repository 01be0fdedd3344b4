/*
 * Lays out the TRIX dialog and links its controls to TRIXValues. Settings travel through the
 * bindings; the three line styles take a second route, as sample and member pairs that
 * LinesStudyDialog attaches in OnInitDone. The declaration ends with an empty rule list, so it
 * does not tie the overlay check to the histogram check.
 */
#include "plotmere/dialogs/studies/dlg_prop_trix.h"

#include "plotmere/dialogs/engine/property_ids.h"
#include "plotmere/dialogs/studies/study_controls.h"

using namespace dialogs::property_ids;
using namespace dialogs::study_ids;

const dialogs::DialogDecl& CDlgPropTRIX::Declaration() {
    using namespace dialogs::decl;
    // The smoothing's spin takes the edit's id plus one, 1077, so that id must stay free in this
    // dialog.
    static const dialogs::DialogDecl decl{
        IDD,
        "TRIX",
        dialogs::BaseKind::kHelp,
        Join({{SourceCombo()},
              Length(),
              IntEditWithSpin(kSmoothing, "Smoothing:", kSmoothing + 1, kLengthRange),
              HistogramChecks("Overlay (Display both the TRIX and the Histogram)"),
              {Check(kLogarithmic, "Use Log of value."), Check(kAlternative, "Use n-period offset"),
               ColorCombo(kZeroLineColor, "Zero Line:", true)},
              OutputSample(0, "TRIX:"),
              OutputSample(1, "Signal:"),
              OutputSample(2, "Histogram:"),
              ScaleChecks(),
              HelpButtons(true),
              OkCancel()}),
        {}};
    return decl;
}

// The pairs follow the indexes given to OutputSample: 0, 1 and 2 yield kSample, kSecondSample and
// kThirdSample. Swapping the first two here would show and edit the signal's style under the
// "TRIX:" label.
CDlgPropTRIX::CDlgPropTRIX()
    : LinesStudyDialog(Declaration(),
                       {dialogs::Bind(kLength, &TRIXValues::period),
                        dialogs::Bind(kSmoothing, &TRIXValues::signalPeriod),
                        dialogs::Bind(kShowHistogram, &TRIXValues::showHistogram),
                        dialogs::Bind(kLinesWithHistogram, &TRIXValues::showLines),
                        dialogs::Bind(kLogarithmic, &TRIXValues::logarithmic),
                        dialogs::Bind(kAlternative, &TRIXValues::alternative),
                        dialogs::Bind(kZeroLineColor, &TRIXValues::zeroLineColor)},
                       {{dialogs::study_ids::kSample, &TRIXValues::trixLine},
                        {kSecondSample, &TRIXValues::signalLine},
                        {kThirdSample, &TRIXValues::histogramLine}}) {}
