/*
 * Declares the kit's study dialog and ties its controls to the fields of PropertiesValues. The
 * layout is a static declaration and the values travel through a list of bindings, both handed to
 * StudyDialog on construction. The two style samples have no binding and are attached in
 * OnInitDone.
 */
#include "plotmere/studies/testing/properties_dialog.h"

#include <vector>

#include "plotmere/dialogs/engine/property_ids.h"

namespace study_kit {

namespace {

std::vector<dialogs::Binding<PropertiesValues>> Bindings() {
    using dialogs::Bind;
    using V = PropertiesValues;
    std::vector<dialogs::Binding<V>> bindings{Bind(dialogs::property_ids::kLength, &V::length),
                                              Bind(PropertiesDialog::kShift, &V::shift),
                                              Bind(PropertiesDialog::kDivergence, &V::strength),
                                              Bind(PropertiesDialog::kPriceFormat, &V::valueFormat),
                                              Bind(dialogs::property_ids::kInterval, &V::interval)};
    // The band group yields several bindings for the one bands field, so they are added one by
    // one.
    for (auto& binding : dialogs::BandBindings(&V::bands)) bindings.push_back(std::move(binding));
    return bindings;
}

}  // namespace

const dialogs::DialogDecl& PropertiesDialog::Declaration() {
    using namespace dialogs::decl;
    using dialogs::FixedList;
    // Built on the first call and kept for the whole run, so the returned reference outlives every
    // dialog.
    static const dialogs::DialogDecl decl{
        IDD,
        "Kit Study",
        dialogs::BaseKind::kHelp,
        Join({{SourceCombo()},
              Length(),
              {DoubleEdit(kShift, "Shift:")},
              BandGroup(FixedList::kDisplayTypeBand),
              {LineSample(kSecondSample), EditButton(kSecondSampleEdit, kSecondSample),
               FixedDropList(kDivergence, "Divergence:", FixedList::kDivergence),
               FixedDropList(kPriceFormat, "Price Format:", FixedList::kPriceFormat),
               IntervalCombo(dialogs::ListFill::kIntervalsWithDefault)},
              ScaleChecks(),
              HelpButtons(true),
              OkCancel()}),
        {}};
    return decl;
}

PropertiesDialog::PropertiesDialog() : StudyDialog(Declaration(), Bindings()) {}

void PropertiesDialog::OnInitDone() {
    // The samples work on the dialog's own style copies. The band group's sample shows the line's
    // style, and the second sample shows the band's.
    m_lineSample.SetStyle(&Values().line);
    m_bandSample.SetStyle(&Values().band);
    AttachSample(dialogs::study_ids::kBandSample, m_lineSample);
    AttachSample(kSecondSample, m_bandSample);
}

}  // namespace study_kit
