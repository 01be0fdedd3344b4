/*
 * Declares a dialog around one whole number and runs it for a caller. EditChartOffset gives
 * RunPropertyDialog two steps, one copying the caller's offset into the dialog's values and one
 * copying it back, so the dialog itself keeps no reference to the caller's variable.
 */
#include "plotmere/dialogs/chart/dlg_chart_offset.h"

#include "plotmere/dialogs/engine/decl_builders.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/engine/owner_steps.h"

const dialogs::DialogDecl& CDlgChartOffset::Declaration() {
    using namespace dialogs::decl;
    // The edit field and its spin button share this range, so both stop at the same ends.
    static constexpr dialogs::Range kBars{-1, 1000};
    static const dialogs::DialogDecl decl{
        IDD,
        "Chart Offset",
        dialogs::BaseKind::kPlain,
        Join({{WithSuffix(IntEdit(kIdOffset, "The chart will be offset", kBars),
                          "bars to the left."),
               Spin(kIdOffsetSpin, kIdOffset, kBars),
               Static(dialogs::kIdStatic,
                      "This is valid for the Home and Reset commands as "
                      "well as when a new symbol is selected.")},
              OkCancel()}),
        {}};
    return decl;
}

CDlgChartOffset::CDlgChartOffset()
    : BoundDialog(Declaration(), {dialogs::Bind(kIdOffset, &ChartOffsetValue::offset)}) {}

bool EditChartOffset(int32_t& offset) {
    CDlgChartOffset dialog;
    return dialogs::RunPropertyDialog(
               dialog, [&](CDlgChartOffset& d) { d.Values().offset = offset; },
               [&](CDlgChartOffset& d) { offset = d.Values().offset; }) == dialogs::kIdOk;
}
