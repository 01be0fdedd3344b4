/*
 * Describes the DMA channel form of a quote column and binds its seven values. Declaration groups
 * the channel settings apart from the colours, and the constructor pairs those controls with
 * QuoteDmaValues.
 */
#include "plotmere/dialogs/columns/dlg_prop_quote_dma.h"

#include "plotmere/dialogs/columns/column_control_ids.h"
#include "plotmere/dialogs/engine/decl_builders.h"
#include "plotmere/dialogs/engine/property_ids.h"

using namespace dialogs::column_ids;
using namespace dialogs::property_ids;

const dialogs::DialogDecl& CDlgPropQuoteDMA::Declaration() {
    using namespace dialogs::decl;
    // Length() and Offset() each yield a list of controls, so the single interval combo is wrapped
    // in braces to be joined with them inside the group.
    static const dialogs::DialogDecl decl{
        IDD,
        "DMA Channel",
        dialogs::BaseKind::kPlain,
        Join(
            {InGroup("Settings", Join({Length(),
                                       Offset(),
                                       {IntervalCombo(dialogs::ListFill::kIntervalsWithDefault)}})),
             InGroup(
                 "Colors",
                 {ColorCombo(kUpColor, "Above:"), ColorCombo(kPullbackColor, "Inside From Above:"),
                  ColorCombo(kDownColor, "Below:"), ColorCombo(kRallyColor, "Inside From Below:")}),
             OkCancel()}),
        {}};
    return decl;
}

// The colour ids are shared with the trend columns: the pullback id carries insideFromAbove and
// the rally id insideFromBelow. Swapping them would exchange the two inside colours without any
// compile error.
CDlgPropQuoteDMA::CDlgPropQuoteDMA()
    : BoundDialog(Declaration(), {dialogs::Bind(kLength, &QuoteDmaValues::length),
                                  dialogs::Bind(kOffset, &QuoteDmaValues::offset),
                                  dialogs::Bind(kInterval, &QuoteDmaValues::interval),
                                  dialogs::Bind(kUpColor, &QuoteDmaValues::above),
                                  dialogs::Bind(kPullbackColor, &QuoteDmaValues::insideFromAbove),
                                  dialogs::Bind(kDownColor, &QuoteDmaValues::below),
                                  dialogs::Bind(kRallyColor, &QuoteDmaValues::insideFromBelow)}) {}
