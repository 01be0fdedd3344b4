/*
 * Describes the MACD dialog and its link to MACDValues. The layout holds three lengths, two
 * histogram checks, the zero line's colour, an interval and three line samples. The constructor
 * passes the bindings for single values and the sample table for line styles to LinesStudyDialog
 * as separate arguments.
 */
#include "plotmere/dialogs/studies/dlg_prop_macd.h"

#include "plotmere/dialogs/engine/property_ids.h"
#include "plotmere/dialogs/studies/study_controls.h"

using namespace dialogs::property_ids;
using namespace dialogs::study_ids;

namespace {

// The spin ids stay private to this file because no binding needs them. Each is one above its
// edit, as with 1072 for kFast and 1073 here.
constexpr int32_t kFastSpin = 1073;
constexpr int32_t kSlowSpin = 1075;
constexpr int32_t kSignalSpin = 1077;

}  // namespace

const dialogs::DialogDecl& CDlgPropMACD::Declaration() {
    using namespace dialogs::decl;
    // The three lengths share kLengthRange, but nothing here makes the fast length smaller than
    // the slow one.
    static const dialogs::DialogDecl decl{
        IDD,
        "MACD",
        dialogs::BaseKind::kHelp,
        Join({{SourceCombo()},
              IntEditWithSpin(kFast, "Length1:", kFastSpin, kLengthRange),
              IntEditWithSpin(kSlow, "Length2:", kSlowSpin, kLengthRange),
              IntEditWithSpin(kSignal, "Signal:", kSignalSpin, kLengthRange),
              {Check(kShowHistogram, "Display Histogram"),
               Check(kLinesWithHistogram, "Overlay (Display both the MACD and the Histogram)"),
               ColorCombo(kZeroLineColor, "Zero Line:", true),
               IntervalCombo(dialogs::ListFill::kIntervalsWithDefault)},
              OutputSample(0, "MACD:"),
              OutputSample(1, "Signal:"),
              OutputSample(2, "Histogram:"),
              ScaleChecks(),
              HelpButtons(true),
              OkCancel()}),
        {}};
    return decl;
}

// zeroLineColor can come back as kColorNone when "Transparent" is chosen, so code that draws the
// line must treat that value as no colour. Samples follow the layout order: MACD, signal,
// histogram.
CDlgPropMACD::CDlgPropMACD()
    : LinesStudyDialog(
          Declaration(),
          {dialogs::Bind(kFast, &MACDValues::fast), dialogs::Bind(kSlow, &MACDValues::slow),
           dialogs::Bind(kSignal, &MACDValues::signal),
           dialogs::Bind(kShowHistogram, &MACDValues::showHistogram),
           dialogs::Bind(kLinesWithHistogram, &MACDValues::linesWithHistogram),
           dialogs::Bind(kZeroLineColor, &MACDValues::zeroLineColor),
           dialogs::Bind(kInterval, &MACDValues::interval)},
          {{dialogs::study_ids::kSample, &MACDValues::macdLine},
           {kSecondSample, &MACDValues::signalLine},
           {kThirdSample, &MACDValues::histogramLine}}) {}
