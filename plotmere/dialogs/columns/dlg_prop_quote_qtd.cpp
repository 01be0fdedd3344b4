/*
 * Sets the interval and trend colours of the trend-direction column, laying out its own controls
 * but reusing TrendBindings for the values.
 */
#include "plotmere/dialogs/columns/dlg_prop_quote_qtd.h"

#include "plotmere/dialogs/columns/column_control_ids.h"
#include "plotmere/dialogs/engine/decl_builders.h"

using namespace dialogs::column_ids;

const dialogs::DialogDecl& CDlgPropQuoteQTD::Declaration() {
    using namespace dialogs::decl;
    // The shared control list is not used because the captions, grouping and interval choices
    // differ, but the ids must stay those that TrendBindings names.
    static const dialogs::DialogDecl decl{
        IDD,
        "Quenlor Trend Direction",
        dialogs::BaseKind::kPlain,
        Join({{IntervalCombo(dialogs::ListFill::kDailyAndLonger)},
              InGroup("Up Trend",
                      {ColorCombo(kUpColor, "Trending:"), ColorCombo(kPullbackColor, "Pullback:")}),
              InGroupBeside("Down Trend", {ColorCombo(kDownColor, "Trending:"),
                                           ColorCombo(kRallyColor, "Rally:")}),
              OkCancel()}),
        {}};
    return decl;
}

CDlgPropQuoteQTD::CDlgPropQuoteQTD() : BoundDialog(Declaration(), TrendBindings()) {}
