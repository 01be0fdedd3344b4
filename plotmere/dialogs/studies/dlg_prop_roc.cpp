/*
 * Serves both the plain and the adjusted Rate of Change study with one declaration and one set of
 * bindings. The difference is made at run time, in OnInitDone, from the flag set before the dialog
 * opens.
 */
#include "plotmere/dialogs/studies/dlg_prop_roc.h"

#include "plotmere/dialogs/engine/property_ids.h"

using namespace dialogs::property_ids;

const dialogs::DialogDecl& CDlgPropROC::Declaration() {
    using namespace dialogs::decl;
    static const dialogs::DialogDecl decl{
        IDD,
        "Rate of Change (ROC)",
        dialogs::BaseKind::kHelp,
        Join({Length(),
              {SourceCombo(), Check(kMomentum, "Calculate Momentum")},
              BandGroup(dialogs::FixedList::kDisplayTypeBand),
              {ColorCombo(kZeroLineColor, "Zero Line:", true)},
              Offset(),
              {IntervalCombo(dialogs::ListFill::kIntervalsWithDefault)},
              ScaleChecks(),
              HelpButtons(true),
              OkCancel()}),
        {}};
    return decl;
}

namespace {

// The band group supplies its own bindings first; the study's remaining fields are then added by
// id.
std::vector<dialogs::Binding<ROCValues>> ROCBindings() {
    std::vector<dialogs::Binding<ROCValues>> bindings = dialogs::BandBindings(&ROCValues::bands);
    bindings.push_back(dialogs::Bind(kLength, &ROCValues::length));
    bindings.push_back(dialogs::Bind(CDlgPropROC::kMomentum, &ROCValues::momentum));
    bindings.push_back(dialogs::Bind(CDlgPropROC::kZeroLineColor, &ROCValues::zeroLineColor));
    bindings.push_back(dialogs::Bind(kOffset, &ROCValues::offset));
    bindings.push_back(dialogs::Bind(kInterval, &ROCValues::interval));
    return bindings;
}

}  // namespace

CDlgPropROC::CDlgPropROC() : LineStudyDialog(Declaration(), ROCBindings()) {}

// The shared declaration always includes the offset, so the plain study hides it here. Because the
// control is hidden rather than left out, its binding still works and the stored offset comes back
// unchanged. The flag is read only here, so setting it later has no effect on an open dialog.
void CDlgPropROC::OnInitDone() {
    LineStudyDialog::OnInitDone();
    if (m_adjusted) {
        Controls().SetCaption("Rate of Change (ROC) Adjusted");
        return;
    }
    Controls().Show(kOffset, false);
    Controls().Show(kOffsetSpin, false);
}
