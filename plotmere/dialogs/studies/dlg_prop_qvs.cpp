/*
 * Describes the Quenlor Volume Swing dialog as data and ties its controls to the fields of
 * QVSValues. The constructor hands the base class two things: the declaration, which says what
 * controls exist, and the bindings, which say what field each control carries. The two meet only
 * through control ids, so a new option needs an entry in both.
 */
#include "plotmere/dialogs/studies/dlg_prop_qvs.h"

#include "plotmere/dialogs/engine/fixed_lists.h"
#include "plotmere/dialogs/engine/property_ids.h"
#include "plotmere/dialogs/studies/study_controls.h"

namespace {

constexpr dialogs::Range kThicknessRange{1, 100};

}  // namespace

const dialogs::DialogDecl& CDlgPropQVS::Declaration() {
    using namespace dialogs::decl;
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid and all instances of the dialog share it. It must hold nothing that belongs to a
    // single instance.
    static const dialogs::DialogDecl decl{
        IDD,
        "Quenlor Volume Swing",
        dialogs::BaseKind::kHelp,
        Join({Length(),
              {Check(kIdLongTitle, "Display Long Title"),
               ColorCombo(kIdZeroLineColor, "Zero Line:")},
              InGroup("Divergence", Join({{FixedDropList(kIdStrength, "Pivot Strength:",
                                                         dialogs::FixedList::kDivergence),
                                           Check(kIdShowDivergences, "Display"),
                                           ColorCombo(kIdDivergenceColor1, "Color:"),
                                           ColorCombo(kIdDivergenceColor2, "Color:"),
                                           ColorCombo(kIdDivergenceColor3, "Unconfirmed:"),
                                           ColorCombo(kIdDivergenceColor4, "Unconfirmed:")},
                                          IntEditWithSpin(kIdThickness, "Thickness:",
                                                          kIdThicknessSpin, kThicknessRange)})),
              InGroup("Pivots", {Check(kIdShowPivotMarks, "Display"),
                                 ColorCombo(kIdOlderPricePivotColor, "Color:"),
                                 ColorCombo(kIdRecentColor, "Unconfirmed Color:"),
                                 ColorCombo(kIdOlderPivotColor, "QVS Pivot Color:")}),
              {IntervalCombo(dialogs::ListFill::kIntervalsWithDefault)},
              OutputSample(),
              ScaleChecks(),
              HelpButtons(true),
              OkCancel()}),
        {}};
    return decl;
}

namespace {

// Binds one colour combo to one element of divergenceColors. A member pointer can name the array
// but not an element of it, so the accessors capture the index by value instead. The index isn't
// checked and must stay below 4: i = 2 reaches the third colour, shown by the first "Unconfirmed:"
// combo.
dialogs::Binding<QVSValues> DivergenceColor(int32_t id, size_t i) {
    return dialogs::BindAccessors<platform::ui::COLORREF, QVSValues>(
        id, [i](const QVSValues& v) { return v.divergenceColors[i]; },
        [i](QVSValues& v, platform::ui::COLORREF color) { v.divergenceColors[i] = color; });
}

}  // namespace

// Entries pair by id, not by position, so their order need not follow the declaration. The colour
// fields share one type, so swapping two of their ids would still compile and show each colour in
// the other's combo.
CDlgPropQVS::CDlgPropQVS()
    : LineStudyDialog(
          Declaration(),
          {dialogs::Bind(dialogs::property_ids::kLength, &QVSValues::period),
           dialogs::Bind(kIdLongTitle, &QVSValues::longTitle),
           dialogs::Bind(kIdStrength, &QVSValues::strength),
           dialogs::Bind(kIdShowDivergences, &QVSValues::showDivergences),
           DivergenceColor(kIdDivergenceColor1, 0), DivergenceColor(kIdDivergenceColor2, 1),
           DivergenceColor(kIdDivergenceColor3, 2), DivergenceColor(kIdDivergenceColor4, 3),
           dialogs::Bind(kIdThickness, &QVSValues::divergenceWidth),
           dialogs::Bind(kIdShowPivotMarks, &QVSValues::showPivotMarks),
           dialogs::Bind(kIdOlderPivotColor, &QVSValues::olderPivotColor),
           dialogs::Bind(kIdOlderPricePivotColor, &QVSValues::olderPricePivotColor),
           dialogs::Bind(kIdRecentColor, &QVSValues::recentColor),
           dialogs::Bind(kIdZeroLineColor, &QVSValues::zeroLineColor),
           dialogs::Bind(dialogs::property_ids::kInterval, &QVSValues::interval)}) {}
