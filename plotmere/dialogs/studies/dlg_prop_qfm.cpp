/*
 * Lays out the QFM dialog and joins the shared band bindings with this study's own before passing
 * both to LineStudyDialog.
 */
#include "plotmere/dialogs/studies/dlg_prop_qfm.h"

#include "plotmere/dialogs/engine/property_ids.h"

using namespace dialogs::property_ids;

const dialogs::DialogDecl& CDlgPropQFM::Declaration() {
    using namespace dialogs::decl;
    // The range is given to the two spins and not to the edits, so it limits the arrows but puts
    // no limit on typed numbers here.
    static const dialogs::DialogDecl decl{
        IDD,
        "QFM",
        dialogs::BaseKind::kHelp,
        Join({{IntEdit(kLength, "QFM Length:"), Spin(kLengthSpin, kLength, kLengthRange),
               IntEdit(kSmoothing, "Smoothing Factor:"),
               Spin(kSmoothingSpin, kSmoothing, kLengthRange)},
              BandGroup(dialogs::FixedList::kDisplayTypeBand),
              {IntervalCombo(dialogs::ListFill::kIntervalsWithDefault)},
              ScaleChecks(),
              HelpButtons(true),
              OkCancel()}),
        {}};
    return decl;
}

namespace {

// Starts from the band group's bindings, which reach their fields through QFMValues::bands, then
// appends the rest. The plot style in QFMValues::line is not among them.
std::vector<dialogs::Binding<QFMValues>> QFMBindings() {
    std::vector<dialogs::Binding<QFMValues>> bindings = dialogs::BandBindings(&QFMValues::bands);
    bindings.push_back(dialogs::Bind(kLength, &QFMValues::rsiLength));
    bindings.push_back(dialogs::Bind(CDlgPropQFM::kSmoothing, &QFMValues::averageLength));
    bindings.push_back(dialogs::Bind(kInterval, &QFMValues::interval));
    return bindings;
}

}  // namespace

CDlgPropQFM::CDlgPropQFM() : LineStudyDialog(Declaration(), QFMBindings()) {}
