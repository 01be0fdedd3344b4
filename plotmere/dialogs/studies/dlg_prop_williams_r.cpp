/*
 * Puts together the Williams %R dialog from a declaration and a list of bindings, both handed to
 * LineStudyDialog, which attaches the line's sample. The inversion is only a flag carried in
 * WilliamsRValues; no arithmetic on the output happens here.
 */
#include "plotmere/dialogs/studies/dlg_prop_williams_r.h"

#include "plotmere/dialogs/engine/property_ids.h"

const dialogs::DialogDecl& CDlgPropWilliamsR::Declaration() {
    using namespace dialogs::decl;
    static const dialogs::DialogDecl decl{IDD,
                                          "Williams %R",
                                          dialogs::BaseKind::kHelp,
                                          Join({Length(),
                                                {Check(kInverted, "Invert Output (100 - R)")},
                                                BandGroup(dialogs::FixedList::kDisplayTypeBand),
                                                ScaleChecks(),
                                                HelpButtons(true),
                                                OkCancel()}),
                                          {}};
    return decl;
}

namespace {

std::vector<dialogs::Binding<WilliamsRValues>> WilliamsRBindings() {
    using V = WilliamsRValues;
    // The band group's bindings come from one call on the nested bands member, so only the length
    // and the inversion flag are added by hand.
    std::vector<dialogs::Binding<V>> bindings = dialogs::BandBindings(&V::bands);
    bindings.push_back(dialogs::Bind(dialogs::property_ids::kLength, &V::length));
    bindings.push_back(dialogs::Bind(CDlgPropWilliamsR::kInverted, &V::inverted));
    return bindings;
}

}  // namespace

CDlgPropWilliamsR::CDlgPropWilliamsR() : LineStudyDialog(Declaration(), WilliamsRBindings()) {}
