/*
 * Lays out the BAT dialog with two matching data series and a band group, and binds the lengths,
 * inverts and bands to BATValues. Sources and line style get no binding here and are left to the
 * base.
 */
#include "plotmere/dialogs/studies/dlg_prop_bat.h"

const dialogs::DialogDecl& CDlgPropBAT::Declaration() {
    using namespace dialogs::decl;
    // One range serves both series, on each edit and its spin, so the two lengths cannot drift
    // apart in their limits.
    constexpr dialogs::Range kLengths{1, 1000};
    static const dialogs::DialogDecl decl{
        IDD,
        "BAT",
        dialogs::BaseKind::kHelp,
        Join({InGroup("Data Series 1",
                      Join({{SourceCombo()},
                            IntEditWithSpin(kLengthOne, "Length:", kLengthOneSpin, kLengths),
                            {Check(kInvertOne, "Invert")}})),
              InGroupBeside("Data Series 2",
                            Join({{SecondSourceCombo("Source:")},
                                  IntEditWithSpin(kLengthTwo, "Length:", kLengthTwoSpin, kLengths),
                                  {Check(kInvertTwo, "Invert")}})),
              BandGroup(dialogs::FixedList::kDisplayType7, dialogs::Range{-100, 100}),
              ScaleChecks(), HelpButtons(true), OkCancel()}),
        {}};
    return decl;
}

namespace {

std::vector<dialogs::Binding<BATValues>> BATBindings() {
    // Starts from the band group's own bindings and adds the four series values. Each control id
    // must meet the member of the same series: swapping One and Two would still compile, since all
    // four members are int32_t.
    std::vector<dialogs::Binding<BATValues>> bindings = dialogs::BandBindings(&BATValues::bands);
    bindings.push_back(dialogs::Bind(CDlgPropBAT::kLengthOne, &BATValues::lengthOne));
    bindings.push_back(dialogs::Bind(CDlgPropBAT::kLengthTwo, &BATValues::lengthTwo));
    bindings.push_back(dialogs::Bind(CDlgPropBAT::kInvertOne, &BATValues::invertOne));
    bindings.push_back(dialogs::Bind(CDlgPropBAT::kInvertTwo, &BATValues::invertTwo));
    return bindings;
}

}  // namespace

CDlgPropBAT::CDlgPropBAT() : LineStudyDialog(Declaration(), BATBindings()) {}
