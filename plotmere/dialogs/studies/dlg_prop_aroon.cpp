/*
 * Lays out the Aroon dialog and ties its controls to AroonValues. The constructor hands the base a
 * shared declaration, the value bindings and a map from the two samples to the high and low
 * styles.
 */
#include "plotmere/dialogs/studies/dlg_prop_aroon.h"

#include "plotmere/dialogs/engine/property_ids.h"

using namespace dialogs::study_ids;

const dialogs::DialogDecl& CDlgPropAroon::Declaration() {
    using namespace dialogs::decl;
    // No OutputSample(0) is listed: the band group supplies the first sample, labelled "High:", so
    // only "Low:" is added.
    static const dialogs::DialogDecl decl{
        IDD,
        "Aroon",
        dialogs::BaseKind::kHelp,
        Join({Length(), BandGroup(dialogs::FixedList::kDisplayTypeBand, std::nullopt, "High:"),
              OutputSample(1, "Low:"), ScaleChecks(), HelpButtons(true), OkCancel()}),
        {}};
    return decl;
}

namespace {

std::vector<dialogs::Binding<AroonValues>> AroonBindings() {
    using V = AroonValues;
    // BandBindings covers the nested bands member, which leaves only the period to append.
    std::vector<dialogs::Binding<V>> bindings = dialogs::BandBindings(&V::bands);
    bindings.push_back(dialogs::Bind(dialogs::property_ids::kLength, &V::period));
    return bindings;
}

}  // namespace

CDlgPropAroon::CDlgPropAroon()
    : LinesStudyDialog(Declaration(), AroonBindings(),
                       {{dialogs::study_ids::kSample, &AroonValues::highLine},
                        {kSecondSample, &AroonValues::lowLine}}) {}
