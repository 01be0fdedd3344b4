/*
 * Assembles the Moving Average dialog and binds its length, offset and average type to
 * MovingAverageValues. The source list appears in the layout but not in the bindings, so its
 * handling, like that of the line style, rests with the base class.
 */
#include "plotmere/dialogs/studies/dlg_prop_ma.h"

#include "plotmere/dialogs/engine/property_ids.h"
#include "plotmere/dialogs/studies/study_controls.h"

const dialogs::DialogDecl& CDlgPropMA::Declaration() {
    using namespace dialogs::decl;
    static const dialogs::DialogDecl decl{IDD,
                                          "Moving Average",
                                          dialogs::BaseKind::kHelp,
                                          Join({Length(),
                                                Offset(),
                                                {SourceCombo(), AverageTypeCombo()},
                                                OutputSample(),
                                                ScaleChecks(),
                                                HelpButtons(true),
                                                OkCancel()}),
                                          {}};
    return decl;
}

// Declaration() is static, so it can be called here while the base is still being constructed.
// Each binding must use the id that the matching layout helper gives its control.
CDlgPropMA::CDlgPropMA()
    : LineStudyDialog(
          Declaration(),
          {dialogs::Bind(dialogs::property_ids::kLength, &MovingAverageValues::length),
           dialogs::Bind(dialogs::property_ids::kOffset, &MovingAverageValues::offset),
           dialogs::Bind(dialogs::study_ids::kAverageType, &MovingAverageValues::averageType)}) {}
