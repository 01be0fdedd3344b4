/*
 * Builds the QC Spread form wholly from shared parts: IntervalAndTrendColors supplies the controls
 * and TrendBindings the matching bindings, so a change to either helper also reaches the other
 * dialogs that use it.
 */
#include "plotmere/dialogs/columns/dlg_prop_quote_qcspread.h"

#include "plotmere/dialogs/engine/decl_builders.h"

const dialogs::DialogDecl& CDlgPropQuoteQCSPREAD::Declaration() {
    using namespace dialogs::decl;
    static const dialogs::DialogDecl decl{IDD,
                                          "Quenlor CrossOver Spread (QC SPREAD)",
                                          dialogs::BaseKind::kPlain,
                                          Join({IntervalAndTrendColors(), OkCancel()}),
                                          {}};
    return decl;
}

CDlgPropQuoteQCSPREAD::CDlgPropQuoteQCSPREAD() : BoundDialog(Declaration(), TrendBindings()) {}
