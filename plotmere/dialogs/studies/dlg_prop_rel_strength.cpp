/*
 * Lets the user choose what the chart's symbol is compared with: a typed symbol, or the index of
 * its sector or group. The declaration and the bindings drive the controls through the base class,
 * and only the "Indexes..." button needs code of its own, in OnCommand.
 */
#include "plotmere/dialogs/studies/dlg_prop_rel_strength.h"

#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/engine/property_ids.h"
#include "plotmere/dialogs/indexes/dlg_indexes.h"
#include "plotmere/dialogs/studies/study_controls.h"

const dialogs::DialogDecl& CDlgPropRelStrength::Declaration() {
    using namespace dialogs::decl;
    using dialogs::ControlRule;
    // The three radios form one group under the id kIdUseSymbol, and that id also carries the
    // choice as a number. The rule at the end reads the same number: at 0 the symbol edit and
    // "Indexes..." are enabled, at 1 or 2 they are not. Reordering the radios would change what a
    // stored source means.
    static const dialogs::DialogDecl decl{
        IDD,
        "Relative Strength",
        dialogs::BaseKind::kHelp,
        Join({InGroup("Symbol", {Radio(kIdUseSymbol, "Use Symbol:", kIdUseSymbol),
                                 Beside(TextEdit(kIdSymbol, ""), kIdUseSymbol),
                                 Beside(Button(kIdIndexes, "Indexes..."), kIdUseSymbol),
                                 Radio(kIdUseSector, "Use Sector Index", kIdUseSymbol),
                                 Radio(kIdUseGroup, "Use Group Index", kIdUseSymbol)}),
              InGroup("Formatting",
                      Join({{FixedDropList(dialogs::study_ids::kDisplay,
                                           "Display:", dialogs::FixedList::kDisplayTypeShort),
                             FixedDropList(dialogs::property_ids::kPriceFormat,
                                           "Price:", dialogs::FixedList::kPriceFormat)},
                            OutputSample()})),
              ScaleChecks(), HelpButtons(true), OkCancel()}),
        {ControlRule{ControlRule::Effect::kEnable, kIdUseSymbol, {0}, {kIdSymbol, kIdIndexes}}}};
    return decl;
}

CDlgPropRelStrength::CDlgPropRelStrength()
    : LineStudyDialog(
          Declaration(),
          {dialogs::Bind(kIdUseSymbol, &RelStrengthValues::source),
           dialogs::Bind(kIdSymbol, &RelStrengthValues::symbol),
           dialogs::Bind(dialogs::study_ids::kDisplay, &RelStrengthValues::display),
           dialogs::Bind(dialogs::property_ids::kPriceFormat, &RelStrengthValues::priceFormat)}) {}

// Handles "Indexes..." and leaves other commands to the base. A picked index goes into the edit's
// text, not straight into the values; cancelling leaves the text alone, but the command still
// counts as handled.
bool CDlgPropRelStrength::OnCommand(int32_t id) {
    if (id != kIdIndexes) return LineStudyDialog::OnCommand(id);
    CDlgIndexes indexes;
    if (indexes.DoModal() == dialogs::kIdOk) {
        Controls().SetText(kIdSymbol, indexes.Values().symbol);
    }
    return true;
}
