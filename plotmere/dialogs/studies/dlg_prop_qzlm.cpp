/*
 * Declares the controls of the zero lag momentum dialog and binds them to QZLMValues for the
 * shared line-study base. The constructor passes both on, and the control ids link them.
 */
#include "plotmere/dialogs/studies/dlg_prop_qzlm.h"

#include "plotmere/dialogs/engine/property_ids.h"

using namespace dialogs::property_ids;

const dialogs::DialogDecl& CDlgPropQZLM::Declaration() {
    using namespace dialogs::decl;
    static const dialogs::DialogDecl decl{
        IDD,
        "Quenlor Zero Lag Momentum (QZLM)",
        dialogs::BaseKind::kHelp,
        Join({BandGroup(dialogs::FixedList::kDisplayTypeBand),
              {ColorCombo(kZeroLineColor, "Zero Line:", true),
               IntervalCombo(dialogs::ListFill::kIntervalsWithDefault)},
              ScaleChecks(),
              HelpButtons(true),
              OkCancel()}),
        {}};
    return decl;
}

namespace {

// Starts from the bindings of the band group, which reach into the nested bands member, and
// appends the two fields that belong to this study alone.
std::vector<dialogs::Binding<QZLMValues>> QZLMBindings() {
    std::vector<dialogs::Binding<QZLMValues>> bindings = dialogs::BandBindings(&QZLMValues::bands);
    bindings.push_back(dialogs::Bind(CDlgPropQZLM::kZeroLineColor, &QZLMValues::zeroLineColor));
    bindings.push_back(dialogs::Bind(kInterval, &QZLMValues::interval));
    return bindings;
}

}  // namespace

CDlgPropQZLM::CDlgPropQZLM() : LineStudyDialog(Declaration(), QZLMBindings()) {}
