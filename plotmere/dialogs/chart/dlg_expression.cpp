/*
 * Declares a small entry dialog, binds its three input controls to the fields of an
 * ExpressionEntry and runs it. The constructor fixes the placement and remembers whether the
 * interval is locked; OnInitDone applies the lock to the controls.
 */
#include "plotmere/dialogs/chart/dlg_expression.h"

#include "plotmere/dialogs/engine/decl_builders.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/engine/owner_steps.h"

const dialogs::DialogDecl& CDlgExpression::Declaration() {
    using namespace dialogs::decl;
    // The lambda lets cancelOnDeactivate be set after the brace list and still runs once, on the
    // first call.
    static const dialogs::DialogDecl decl = [] {
        dialogs::DialogDecl d{
            IDD,
            "Expression",
            dialogs::BaseKind::kPlain,
            {TextEdit(kIdSymbol, "Symbol:"), IntervalCombo(dialogs::ListFill::kIntervals),
             Check(kIdAllSessions, "All Sessions"), Button(dialogs::kIdOk, "Load")},
            {}};
        d.cancelOnDeactivate = true;
        return d;
    }();
    return decl;
}

CDlgExpression::CDlgExpression(platform::ui::WindowHandle parent, int32_t offset,
                               bool intervalLocked)
    : BoundDialog(Declaration(), {dialogs::Bind(kIdSymbol, &ExpressionEntry::symbol),
                                  dialogs::Bind(kIdInterval, &ExpressionEntry::interval),
                                  dialogs::Bind(kIdAllSessions, &ExpressionEntry::allSessions)}),
      m_intervalLocked(intervalLocked) {
    // The offset is vertical only; the left edge stays at 0.
    SetPlacement(parent, {0, offset});
}

void CDlgExpression::OnInitDone() {
    // The lock only disables the combo; its binding stays in place.
    Controls().Enable(kIdInterval, !m_intervalLocked);
}

bool EditExpression(platform::ui::WindowHandle parent, int32_t offset, bool intervalLocked,
                    ExpressionEntry& entry) {
    CDlgExpression dialog(parent, offset, intervalLocked);
    return dialogs::RunValuesDialog(dialog, entry) == dialogs::kIdOk;
}
