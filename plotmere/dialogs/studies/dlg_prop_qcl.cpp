/*
 * Describes the confirmation-lines dialog as data and ties its controls to QCLValues.
 * Declaration() lists the controls, and the constructor hands that list to LinesStudyDialog with
 * two tables, one pairing control ids with value fields and one pairing line samples with plot
 * styles. The list and the tables meet only through the ids, so an id changed in one must change
 * in the other.
 */
#include "plotmere/dialogs/studies/dlg_prop_qcl.h"

#include "plotmere/dialogs/engine/property_ids.h"
#include "plotmere/dialogs/studies/study_controls.h"

using namespace dialogs::property_ids;
using namespace dialogs::study_ids;

const dialogs::DialogDecl& CDlgPropQCL::Declaration() {
    using namespace dialogs::decl;
    // The edit and its spin take the same range, so typed numbers and arrow steps are declared
    // with the same limits.
    constexpr dialogs::Range kThicknessRange{1, 100};
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid after the dialog is gone.
    static const dialogs::DialogDecl decl{
        IDD,
        "Quenlor Confirmation Lines",
        dialogs::BaseKind::kHelp,
        Join({{DropList(kDetection, "Detection Method", {"Tight", "Medium", "Loose"})},
              InGroup("Divergences",
                      {Check(kShowDivergences, "Display"), ColorCombo(kPeakColor, "Color:"),
                       Beside(ColorCombo(kUnconfirmedPeakColor, "Unconfirmed:"), kPeakColor),
                       ColorCombo(kValleyColor, "Color:"),
                       Beside(ColorCombo(kUnconfirmedValleyColor, "Unconfirmed:"), kValleyColor),
                       IntEdit(kThickness, "Thickness:", kThicknessRange),
                       Spin(kThicknessSpin, kThickness, kThicknessRange)}),
              InGroup("Pivots", {Check(kShowPivots, "Display"),
                                 ColorCombo(kUnconfirmedPivotColor, "Unconfirmed Color:")}),
              {IntervalCombo(dialogs::ListFill::kIntervalsWithDefault)},
              OutputSample(0, "Line One:"),
              OutputSample(1, "Line Two:"),
              ScaleChecks(),
              HelpButtons(true),
              OkCancel()}),
        {}};
    return decl;
}

// The thickness spin needs no binding, because it is declared against kThickness and that edit
// carries the number. The second table follows the OutputSample order: index 1, "Line Two:", is
// kSecondSample and so edits twoLine.
CDlgPropQCL::CDlgPropQCL()
    : LinesStudyDialog(Declaration(),
                       {dialogs::Bind(kDetection, &QCLValues::detection),
                        dialogs::Bind(kShowDivergences, &QCLValues::showDivergences),
                        dialogs::Bind(kPeakColor, &QCLValues::peakColor),
                        dialogs::Bind(kUnconfirmedPeakColor, &QCLValues::unconfirmedPeakColor),
                        dialogs::Bind(kValleyColor, &QCLValues::valleyColor),
                        dialogs::Bind(kUnconfirmedValleyColor, &QCLValues::unconfirmedValleyColor),
                        dialogs::Bind(kThickness, &QCLValues::thickness),
                        dialogs::Bind(kShowPivots, &QCLValues::showPivots),
                        dialogs::Bind(kUnconfirmedPivotColor, &QCLValues::unconfirmedPivotColor),
                        dialogs::Bind(kInterval, &QCLValues::interval)},
                       {{dialogs::study_ids::kSample, &QCLValues::oneLine},
                        {kSecondSample, &QCLValues::twoLine}}) {}
