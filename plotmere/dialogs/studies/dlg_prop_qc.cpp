/*
 * Sets up the QC dialog, binding the zero line's colour and the interval to QCValues and pairing
 * two samples with the two line styles.
 */
#include "plotmere/dialogs/studies/dlg_prop_qc.h"

#include "plotmere/dialogs/engine/property_ids.h"
#include "plotmere/dialogs/studies/study_controls.h"

using namespace dialogs::study_ids;

const dialogs::DialogDecl& CDlgPropQC::Declaration() {
    using namespace dialogs::decl;
    static const dialogs::DialogDecl decl{
        IDD,
        "QC",
        dialogs::BaseKind::kHelp,
        Join({{ColorCombo(kZeroLineColor, "Zero Line:", true),
               IntervalCombo(dialogs::ListFill::kIntervalsWithDefault)},
              OutputSample(0, "QC1:"),
              OutputSample(1, "QC2:"),
              ScaleChecks(),
              HelpButtons(true),
              OkCancel()}),
        {}};
    return decl;
}

// The interval is kept as a string, unlike the list choices elsewhere that store an index. A
// zeroLineColor of kColorNone stands for "Transparent".
CDlgPropQC::CDlgPropQC()
    : LinesStudyDialog(Declaration(),
                       {dialogs::Bind(kZeroLineColor, &QCValues::zeroLineColor),
                        dialogs::Bind(dialogs::property_ids::kInterval, &QCValues::interval)},
                       {{dialogs::study_ids::kSample, &QCValues::firstLine},
                        {kSecondSample, &QCValues::secondLine}}) {}
