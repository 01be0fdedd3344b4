/*
 * Declares the money flow dialog and binds its length, its calculation switch and its two line
 * styles to QMFValues.
 */
#include "plotmere/dialogs/studies/dlg_prop_qmf.h"

#include "plotmere/dialogs/engine/property_ids.h"
#include "plotmere/dialogs/studies/study_controls.h"

using namespace dialogs::property_ids;
using namespace dialogs::study_ids;

const dialogs::DialogDecl& CDlgPropQMF::Declaration() {
    using namespace dialogs::decl;
    // The list is created once, on the first call, and later calls return the same object.
    // Length() supplies the control that the constructor binds as kLength.
    static const dialogs::DialogDecl decl{IDD,
                                          "Quenlor Money Flow",
                                          dialogs::BaseKind::kHelp,
                                          Join({Length(),
                                                {Check(kAdvanced, "Use Advanced Calculation")},
                                                OutputSample(0, "Positive:"),
                                                OutputSample(1, "Negative:"),
                                                ScaleChecks(),
                                                HelpButtons(true),
                                                OkCancel()}),
                                          {}};
    return decl;
}

// Declaration() is static, so it can be called here before the base class exists. The sample table
// must keep the order of the OutputSample calls: index 0, "Positive:", goes to positiveLine, and
// index 1, "Negative:", to negativeLine.
CDlgPropQMF::CDlgPropQMF()
    : LinesStudyDialog(Declaration(),
                       {dialogs::Bind(kLength, &QMFValues::length),
                        dialogs::Bind(kAdvanced, &QMFValues::advanced)},
                       {{dialogs::study_ids::kSample, &QMFValues::positiveLine},
                        {kSecondSample, &QMFValues::negativeLine}}) {}
