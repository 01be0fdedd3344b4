/*
 * Declares the RSI dialog and binds its length, bands and interval to RSIValues, leaving the rest
 * to the line-study base.
 */
#include "plotmere/dialogs/studies/dlg_prop_rsi.h"

#include "plotmere/dialogs/engine/property_ids.h"

using namespace dialogs::property_ids;

const dialogs::DialogDecl& CDlgPropRSI::Declaration() {
    using namespace dialogs::decl;
    // The length is spelled out as an edit and a spin, with the range given to the spin alone. A
    // typed number such as 5000 is therefore not held to that range, and the owner must apply its
    // own lower limit.
    static const dialogs::DialogDecl decl{
        IDD,
        "RSI",
        dialogs::BaseKind::kHelp,
        Join({{IntEdit(kLength, "Length:"), Spin(kLengthSpin, kLength, kLengthRange)},
              BandGroup(dialogs::FixedList::kDisplayTypeBand),
              {IntervalCombo(dialogs::ListFill::kIntervalsWithDefault)},
              ScaleChecks(),
              HelpButtons(true),
              OkCancel()}),
        {}};
    return decl;
}

namespace {

std::vector<dialogs::Binding<RSIValues>> RSIBindings() {
    std::vector<dialogs::Binding<RSIValues>> bindings = dialogs::BandBindings(&RSIValues::bands);
    bindings.push_back(dialogs::Bind(kLength, &RSIValues::length));
    bindings.push_back(dialogs::Bind(kInterval, &RSIValues::interval));
    return bindings;
}

}  // namespace

CDlgPropRSI::CDlgPropRSI() : LineStudyDialog(Declaration(), RSIBindings()) {}
