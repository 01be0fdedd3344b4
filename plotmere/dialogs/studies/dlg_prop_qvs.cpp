#include "plotmere/dialogs/studies/dlg_prop_qvs.h"

#include "plotmere/dialogs/engine/fixed_lists.h"
#include "plotmere/dialogs/engine/property_ids.h"
#include "plotmere/dialogs/studies/study_controls.h"

using Q = CDlgPropQVS;

namespace {

constexpr dialogs::Range kThicknessRange{1, 100};

}  // namespace

const dialogs::DialogDecl& CDlgPropQVS::Declaration() {
    using namespace dialogs::decl;
    static const dialogs::DialogDecl decl{
        IDD,
        "Quenlor Volume Swing",
        dialogs::BaseKind::kHelp,
        Join({Length(),
              {Check(Q::kIdLongTitle, "Display Long Title"),
               ColorCombo(Q::kIdZeroLineColor, "Zero Line:")},
              InGroup("Divergence", Join({{FixedDropList(Q::kIdStrength, "Pivot Strength:",
                                                         dialogs::FixedList::kDivergence),
                                           Check(Q::kIdShowDivergences, "Display"),
                                           ColorCombo(Q::kIdDivergenceColor1, "Color:"),
                                           ColorCombo(Q::kIdDivergenceColor2, "Color:"),
                                           ColorCombo(Q::kIdDivergenceColor3, "Unconfirmed:"),
                                           ColorCombo(Q::kIdDivergenceColor4, "Unconfirmed:")},
                                          IntEditWithSpin(Q::kIdThickness, "Thickness:",
                                                          Q::kIdThicknessSpin, kThicknessRange)})),
              InGroup("Pivots", {Check(Q::kIdShowPivotMarks, "Display"),
                                 ColorCombo(Q::kIdOlderPricePivotColor, "Color:"),
                                 ColorCombo(Q::kIdRecentColor, "Unconfirmed Color:"),
                                 ColorCombo(Q::kIdOlderPivotColor, "QVS Pivot Color:")}),
              {IntervalCombo(dialogs::ListFill::kIntervalsWithDefault)},
              OutputSample(),
              ScaleChecks(),
              HelpButtons(true),
              OkCancel()}),
        {}};
    return decl;
}

namespace {

dialogs::Binding<QVSValues> DivergenceColor(int32_t id, size_t i) {
    return dialogs::BindAccessors<platform::ui::COLORREF, QVSValues>(
        id, [i](const QVSValues& v) { return v.divergenceColors[i]; },
        [i](QVSValues& v, platform::ui::COLORREF color) { v.divergenceColors[i] = color; });
}

}  // namespace

CDlgPropQVS::CDlgPropQVS()
    : LineStudyDialog(
          Declaration(),
          {dialogs::Bind(dialogs::property_ids::kLength, &QVSValues::period),
           dialogs::Bind(Q::kIdLongTitle, &QVSValues::longTitle),
           dialogs::Bind(Q::kIdStrength, &QVSValues::strength),
           dialogs::Bind(Q::kIdShowDivergences, &QVSValues::showDivergences),
           DivergenceColor(Q::kIdDivergenceColor1, 0), DivergenceColor(Q::kIdDivergenceColor2, 1),
           DivergenceColor(Q::kIdDivergenceColor3, 2), DivergenceColor(Q::kIdDivergenceColor4, 3),
           dialogs::Bind(Q::kIdThickness, &QVSValues::divergenceWidth),
           dialogs::Bind(Q::kIdShowPivotMarks, &QVSValues::showPivotMarks),
           dialogs::Bind(Q::kIdOlderPivotColor, &QVSValues::olderPivotColor),
           dialogs::Bind(Q::kIdOlderPricePivotColor, &QVSValues::olderPricePivotColor),
           dialogs::Bind(Q::kIdRecentColor, &QVSValues::recentColor),
           dialogs::Bind(Q::kIdZeroLineColor, &QVSValues::zeroLineColor),
           dialogs::Bind(dialogs::property_ids::kInterval, &QVSValues::interval)}) {}
