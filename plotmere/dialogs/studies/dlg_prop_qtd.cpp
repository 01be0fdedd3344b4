/*
 * Declares the trend direction dialog, with its colours grouped by trend, and binds each control
 * to a field of QTDValues.
 */
#include "plotmere/dialogs/studies/dlg_prop_qtd.h"

#include "plotmere/dialogs/engine/property_ids.h"
#include "plotmere/dialogs/studies/study_controls.h"

using T = CDlgPropQTD;

const dialogs::DialogDecl& CDlgPropQTD::Declaration() {
    using namespace dialogs::decl;
    // Both groups use the label "Trending:", so the ids tell the two combos apart: kIdUpColor in
    // the first group and kIdDownColor in the second. The list is built on the first call and
    // reused afterwards.
    static const dialogs::DialogDecl decl{
        IDD,
        "Quenlor Trend Direction",
        dialogs::BaseKind::kHelp,
        Join({{Check(T::kIdLongTitle, "Display Long Title")},
              InGroup("Up Trend", {ColorCombo(T::kIdUpColor, "Trending:"),
                                   ColorCombo(T::kIdPullbackColor, "Pullback:")}),
              InGroup("Down Trend", {ColorCombo(T::kIdDownColor, "Trending:"),
                                     ColorCombo(T::kIdRallyColor, "Rally:")}),
              {IntervalCombo(dialogs::ListFill::kIntervalsWithDefault)},
              ScaleChecks(),
              HelpButtons(true),
              OkCancel()}),
        {}};
    return decl;
}

// The binding goes by id and not by position or label. Swapping kIdUpColor and kIdDownColor here
// would still compile, since both fields are colours, but would exchange the two trends.
CDlgPropQTD::CDlgPropQTD()
    : StudyDialog(Declaration(),
                  {dialogs::Bind(T::kIdLongTitle, &QTDValues::longTitle),
                   dialogs::Bind(T::kIdUpColor, &QTDValues::upColor),
                   dialogs::Bind(T::kIdPullbackColor, &QTDValues::pullbackColor),
                   dialogs::Bind(T::kIdDownColor, &QTDValues::downColor),
                   dialogs::Bind(T::kIdRallyColor, &QTDValues::rallyColor),
                   dialogs::Bind(dialogs::property_ids::kInterval, &QTDValues::interval)}) {}
