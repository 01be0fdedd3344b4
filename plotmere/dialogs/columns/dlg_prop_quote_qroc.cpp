/*
 * Builds the QROC form from the shared interval and trend-colour controls and their matching
 * bindings; only the id and caption are set here, and the values arrive as QuoteTrendValues.
 */
#include "plotmere/dialogs/columns/dlg_prop_quote_qroc.h"

#include "plotmere/dialogs/engine/decl_builders.h"

const dialogs::DialogDecl& CDlgPropQuoteQROC::Declaration() {
    using namespace dialogs::decl;
    static const dialogs::DialogDecl decl{IDD,
                                          "Quenlor Rate of Change (QROC)",
                                          dialogs::BaseKind::kPlain,
                                          Join({IntervalAndTrendColors(), OkCancel()}),
                                          {}};
    return decl;
}

CDlgPropQuoteQROC::CDlgPropQuoteQROC() : BoundDialog(Declaration(), TrendBindings()) {}
