/*
 * Offers a length, an offset and an interval for the high and low channel columns, taking its
 * bindings ready-made from LengthOffsetBindings, whose three ids must all appear in the
 * declaration.
 */
#include "plotmere/dialogs/columns/dlg_prop_quote_dmahl.h"

#include "plotmere/dialogs/engine/decl_builders.h"

const dialogs::DialogDecl& CDlgPropQuoteDMAHL::Declaration() {
    using namespace dialogs::decl;
    static const dialogs::DialogDecl decl{
        IDD,
        "DMA Channel",
        dialogs::BaseKind::kPlain,
        Join({Length(),
              Offset(),
              {IntervalCombo(dialogs::ListFill::kIntervalsWithDefault)},
              OkCancel()}),
        {}};
    return decl;
}

CDlgPropQuoteDMAHL::CDlgPropQuoteDMAHL() : BoundDialog(Declaration(), LengthOffsetBindings()) {}
