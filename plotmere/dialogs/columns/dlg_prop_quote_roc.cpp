/*
 * Serves both the plain and the adjusted rate of change with one declaration, which includes the
 * offset, and adapts the form in OnInitDone.
 */
#include "plotmere/dialogs/columns/dlg_prop_quote_roc.h"

#include "plotmere/dialogs/engine/decl_builders.h"
#include "plotmere/dialogs/engine/property_ids.h"

using namespace dialogs::property_ids;

const dialogs::DialogDecl& CDlgPropQuoteROC::Declaration() {
    using namespace dialogs::decl;
    static const dialogs::DialogDecl decl{
        IDD,
        "Rate of Change (ROC)",
        dialogs::BaseKind::kPlain,
        Join({Length(),
              Offset(),
              {IntervalCombo(dialogs::ListFill::kIntervalsWithDefault)},
              OkCancel()}),
        {}};
    return decl;
}

CDlgPropQuoteROC::CDlgPropQuoteROC() : BoundDialog(Declaration(), LengthOffsetBindings()) {}

void CDlgPropQuoteROC::OnInitDone() {
    if (m_adjusted) {
        Controls().SetCaption("Rate of Change (ROC) Adjusted");
        return;
    }
    // The offset's edit and spin are separate controls, so both must be hidden or the arrows would
    // stay behind alone.
    Controls().Show(kOffset, false);
    Controls().Show(kOffsetSpin, false);
}
