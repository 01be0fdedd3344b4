/*
 * Declares the QBB dialog and links it to QBBValues. Its one bound value is the zero line check;
 * the rest of the settings are line styles, attached through the sample table.
 */
#include "plotmere/dialogs/studies/dlg_prop_qbb.h"

#include "plotmere/dialogs/studies/study_controls.h"

using namespace dialogs::study_ids;

const dialogs::DialogDecl& CDlgPropQBB::Declaration() {
    using namespace dialogs::decl;
    static const dialogs::DialogDecl decl{IDD,
                                          "QBB",
                                          dialogs::BaseKind::kHelp,
                                          Join({OutputSample(0, "QBB:"),
                                                OutputSample(1, "Signal:"),
                                                {Check(kZeroLine, "Zero Line")},
                                                OutputSample(2, "Zero Line:"),
                                                ScaleChecks(),
                                                HelpButtons(true),
                                                OkCancel()}),
                                          {}};
    return decl;
}

// The zero line has two separate parts: kZeroLine binds whether it shows, and kThirdSample holds
// its style. The sample ids must follow the OutputSample() indexes 0, 1 and 2, or a style would
// appear under the wrong label.
CDlgPropQBB::CDlgPropQBB()
    : LinesStudyDialog(Declaration(), {dialogs::Bind(kZeroLine, &QBBValues::showZeroLine)},
                       {{dialogs::study_ids::kSample, &QBBValues::qbbLine},
                        {kSecondSample, &QBBValues::signalLine},
                        {kThirdSample, &QBBValues::zeroLine}}) {}
