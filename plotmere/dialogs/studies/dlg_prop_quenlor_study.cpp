/*
 * Declares the general study dialog and gathers the bindings for its values. The shared band group
 * is relabelled first, then joined with the format, scale and symbol controls. The constructor
 * passes this list and a matching set of bindings to LineStudyDialog, and the control ids link the
 * two.
 */
#include "plotmere/dialogs/studies/dlg_prop_quenlor_study.h"

#include "plotmere/dialogs/engine/property_ids.h"

namespace {

// The band group with this dialog's own texts.
dialogs::decl::Controls QuenlorBandGroup() {
    // Works on its own copy of the shared group, so the new labels do not reach other dialogs that
    // use it.
    dialogs::decl::Controls band = dialogs::decl::BandGroup(dialogs::FixedList::kDisplayTypeLong);
    // Iterates by reference so the labels change in the list itself. Only the text changes and the
    // ids stay, which lets BandBindings() still find these controls. Controls with other ids keep
    // their labels.
    for (dialogs::ControlDecl& control : band) {
        if (control.id == dialogs::study_ids::kBandDisplay) control.label = "Display Type:";
        if (control.id == dialogs::study_ids::kUpperBand) control.label = "Upper Band";
        if (control.id == dialogs::study_ids::kLowerBand) control.label = "Lower Band";
    }
    return band;
}

}  // namespace

const dialogs::DialogDecl& CDlgPropQuenlorStudy::Declaration() {
    using namespace dialogs::decl;
    using dialogs::ControlRule;
    // The single rule enables the symbol edit while the override check holds 1. The fixed maximum
    // and minimum are not part of any rule here, so they do not depend on "Use Fixed Scale".
    static const dialogs::DialogDecl decl{
        IDD,
        "Quenlor Study",
        dialogs::BaseKind::kHelp,
        Join({QuenlorBandGroup(),
              {FixedDropList(dialogs::property_ids::kPriceFormat, "Price Format",
                             dialogs::FixedList::kPriceFormat),
               Check(kIdUseFixedScale, "Use Fixed Scale"), DoubleEdit(kIdFixedMax, "Max:"),
               Beside(DoubleEdit(kIdFixedMin, "Min:"), kIdFixedMax),
               Check(kIdInvertScale, "Invert Scale"), Check(kIdFirstNames, "Display GICS Name"),
               Check(kIdOverride, "Override Base Symbol"),
               Beside(TextEdit(kIdOverrideSymbol, ""), kIdOverride)},
              ScaleChecks(),
              HelpButtons(true),
              OkCancel()}),
        {ControlRule{ControlRule::Effect::kEnable, kIdOverride, {1}, {kIdOverrideSymbol}}}};
    return decl;
}

namespace {

// The band fields come first from the shared helper, and the others are appended by id. The
// maximum and minimum are doubles and are declared with DoubleEdit, so a change of field type must
// be made in both places.
std::vector<dialogs::Binding<QuenlorStudyValues>> QuenlorStudyBindings() {
    using V = QuenlorStudyValues;
    std::vector<dialogs::Binding<V>> bindings = dialogs::BandBindings(&V::bands);
    bindings.push_back(dialogs::Bind(dialogs::property_ids::kPriceFormat, &V::priceFormat));
    bindings.push_back(dialogs::Bind(CDlgPropQuenlorStudy::kIdUseFixedScale, &V::useFixedScale));
    bindings.push_back(dialogs::Bind(CDlgPropQuenlorStudy::kIdFixedMax, &V::fixedMax));
    bindings.push_back(dialogs::Bind(CDlgPropQuenlorStudy::kIdFixedMin, &V::fixedMin));
    bindings.push_back(dialogs::Bind(CDlgPropQuenlorStudy::kIdInvertScale, &V::invertScale));
    bindings.push_back(dialogs::Bind(CDlgPropQuenlorStudy::kIdFirstNames, &V::firstNames));
    bindings.push_back(dialogs::Bind(CDlgPropQuenlorStudy::kIdOverride, &V::overrideBaseSymbol));
    bindings.push_back(dialogs::Bind(CDlgPropQuenlorStudy::kIdOverrideSymbol, &V::overrideSymbol));
    return bindings;
}

}  // namespace

CDlgPropQuenlorStudy::CDlgPropQuenlorStudy()
    : LineStudyDialog(Declaration(), QuenlorStudyBindings()) {}
