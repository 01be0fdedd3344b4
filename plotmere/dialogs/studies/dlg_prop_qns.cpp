/*
 * Builds the QNS dialog's control list and the bindings that carry its band, mode and interval
 * values.
 */
#include "plotmere/dialogs/studies/dlg_prop_qns.h"

#include <vector>

#include "plotmere/dialogs/engine/property_ids.h"

using namespace dialogs::property_ids;

const dialogs::DialogDecl& CDlgPropQNS::Declaration() {
    using namespace dialogs::decl;
    // The three radios name kStandard as their group's first button, which makes them one choice.
    // Their order here fixes the meaning of the stored mode.
    static const dialogs::DialogDecl decl{
        IDD,
        "QNS",
        dialogs::BaseKind::kHelp,
        Join({{SourceCombo()},
              {Radio(kStandard, "QNS", kStandard), Radio(kFast, "QNS Fast", kStandard),
               Radio(kOverboughtOversold, "QNS OB/OS", kStandard)},
              BandGroup(dialogs::FixedList::kDisplayType7, dialogs::Range{-100, 100}),
              {IntervalCombo(dialogs::ListFill::kIntervalsWithDefault)},
              ScaleChecks(),
              HelpButtons(true),
              OkCancel()}),
        {}};
    return decl;
}

namespace {

// One binding on the group's first radio covers all three, since the mode is the index of the
// chosen button: picking "QNS OB/OS", the third, stores 2. Reordering the radios would change what
// saved modes mean.
std::vector<dialogs::Binding<QNSValues>> QNSBindings() {
    std::vector<dialogs::Binding<QNSValues>> bindings = dialogs::BandBindings(&QNSValues::bands);
    bindings.push_back(dialogs::Bind(CDlgPropQNS::kStandard, &QNSValues::mode));
    bindings.push_back(dialogs::Bind(kInterval, &QNSValues::interval));
    return bindings;
}

}  // namespace

CDlgPropQNS::CDlgPropQNS() : LineStudyDialog(Declaration(), QNSBindings()) {}
