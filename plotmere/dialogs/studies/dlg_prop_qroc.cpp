/*
 * Declares the rate-of-change dialog and binds its two shading colours, its interval and its two
 * line styles to QROCValues.
 */
#include "plotmere/dialogs/studies/dlg_prop_qroc.h"

#include "plotmere/dialogs/engine/property_ids.h"
#include "plotmere/dialogs/studies/study_controls.h"

using namespace dialogs::property_ids;
using namespace dialogs::study_ids;

const dialogs::DialogDecl& CDlgPropQROC::Declaration() {
    using namespace dialogs::decl;
    // The list is built once and shared by later dialogs. The source combo and the scale checks
    // are declared here but have no entry in the constructor's tables.
    static const dialogs::DialogDecl decl{
        IDD,
        "Quenlor Rate Of Change",
        dialogs::BaseKind::kHelp,
        Join({{SourceCombo(), ColorCombo(kAboveColor, "Above Zero:"),
               ColorCombo(kBelowColor, "Below Zero:"),
               IntervalCombo(dialogs::ListFill::kIntervalsWithDefault)},
              OutputSample(0, "QROC:"),
              OutputSample(1, "Signal:"),
              ScaleChecks(),
              HelpButtons(true),
              OkCancel()}),
        {}};
    return decl;
}

// Entries are matched by control id, so their order is free, but each label must agree with its
// field: "Signal:" is OutputSample(1), which is kSecondSample and edits signalLine.
CDlgPropQROC::CDlgPropQROC()
    : LinesStudyDialog(Declaration(),
                       {dialogs::Bind(kAboveColor, &QROCValues::aboveColor),
                        dialogs::Bind(kBelowColor, &QROCValues::belowColor),
                        dialogs::Bind(kInterval, &QROCValues::interval)},
                       {{dialogs::study_ids::kSample, &QROCValues::qrocLine},
                        {kSecondSample, &QROCValues::signalLine}}) {}
