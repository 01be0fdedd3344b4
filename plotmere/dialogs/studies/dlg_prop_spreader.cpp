/*
 * Describes the Spreader dialog as data, in two tables joined by control id: the declaration lays
 * out the controls and the bindings tie ids to fields of SpreaderValues. The constructor passes
 * both to LineStudyDialog, whose OnInitDone attaches the line's sample, so the style needs no
 * binding. A new setting therefore needs a control, a field and a binding that agree on the id.
 */
#include "plotmere/dialogs/studies/dlg_prop_spreader.h"

const dialogs::DialogDecl& CDlgPropSpreader::Declaration() {
    using namespace dialogs::decl;
    static const dialogs::DialogDecl decl{
        IDD,
        "Spreader",
        dialogs::BaseKind::kHelp,
        Join({{SourceCombo(), DoubleEdit(kFactorOne, "Factor:"),
               Beside(Check(kLogOne, "Log"), kFactorOne),
               FixedDropList(kOperation, "Operation:", dialogs::FixedList::kSpreadOperation),
               SecondSourceCombo("Source:"), DoubleEdit(kFactorTwo, "Factor:"),
               Beside(Check(kLogTwo, "Log"), kFactorTwo)},
              BandGroup(dialogs::FixedList::kDisplayType7, dialogs::Range{-1000, 1000}),
              ScaleChecks(),
              HelpButtons(true),
              OkCancel()}),
        {}};
    return decl;
}

namespace {

std::vector<dialogs::Binding<SpreaderValues>> SpreaderBindings() {
    using D = CDlgPropSpreader;
    // Starts from the band group's bindings, which reach through the nested bands member, and
    // appends the spreader's own; a braced list could not splice in a ready-made vector.
    std::vector<dialogs::Binding<SpreaderValues>> bindings =
        dialogs::BandBindings(&SpreaderValues::bands);
    bindings.push_back(dialogs::Bind(D::kFactorOne, &SpreaderValues::multiplierOne));
    bindings.push_back(dialogs::Bind(D::kFactorTwo, &SpreaderValues::multiplierTwo));
    bindings.push_back(dialogs::Bind(D::kLogOne, &SpreaderValues::logOne));
    bindings.push_back(dialogs::Bind(D::kLogTwo, &SpreaderValues::logTwo));
    bindings.push_back(dialogs::Bind(D::kOperation, &SpreaderValues::mode));
    return bindings;
}

}  // namespace

CDlgPropSpreader::CDlgPropSpreader() : LineStudyDialog(Declaration(), SpreaderBindings()) {}
