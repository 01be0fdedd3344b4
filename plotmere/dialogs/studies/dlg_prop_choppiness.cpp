/*
 * Lays out the Choppiness dialog and binds the period, the band group and the channel's switch and
 * colour to ChoppinessValues.
 */
#include "plotmere/dialogs/studies/dlg_prop_choppiness.h"

#include "plotmere/dialogs/engine/property_ids.h"

using namespace dialogs::property_ids;

const dialogs::DialogDecl& CDlgPropChoppiness::Declaration() {
    using namespace dialogs::decl;
    // The length is built from separate parts so that only the spin gets a range. Stepping stops
    // at 1000, yet a typed 1500 is accepted; using Length() instead would change that.
    static const dialogs::DialogDecl decl{
        IDD,
        "Choppiness",
        dialogs::BaseKind::kHelp,
        Join(
            {{IntEdit(kLength, "Length:"), Spin(kLengthSpin, kLength, kLengthRange)},
             BandGroup(dialogs::FixedList::kDisplayTypeBand),
             {Check(kZoneOn, "Display Channel"), Beside(ColorCombo(kZoneColor, "Color:"), kZoneOn)},
             ScaleChecks(),
             HelpButtons(true),
             OkCancel()}),
        {}};
    return decl;
}

namespace {

std::vector<dialogs::Binding<ChoppinessValues>> ChoppinessBindings() {
    using V = ChoppinessValues;
    std::vector<dialogs::Binding<V>> bindings = dialogs::BandBindings(&V::bands);
    // The switch and the colour are separate values, so the colour is carried whether or not the
    // channel shows.
    bindings.push_back(dialogs::Bind(kLength, &V::period));
    bindings.push_back(dialogs::Bind(CDlgPropChoppiness::kZoneOn, &V::zoneOn));
    bindings.push_back(dialogs::Bind(CDlgPropChoppiness::kZoneColor, &V::zoneColor));
    return bindings;
}

}  // namespace

CDlgPropChoppiness::CDlgPropChoppiness() : LineStudyDialog(Declaration(), ChoppinessBindings()) {}
