/*
 * Turns a numeric type id into a new column object that the caller owns. One switch picks the
 * class: kinds that request series are given the owner window, plain kinds are made without it,
 * and the script kind goes through a maker function kept in a global. That maker has to be
 * installed before type 8 is asked for, otherwise the result is null, just as for an unknown id.
 */
#include "plotmere/windows/quotes/column_factory.h"

#include "plotmere/windows/quotes/dma_columns.h"
#include "plotmere/windows/quotes/oscillator_columns.h"
#include "plotmere/windows/quotes/position_columns.h"
#include "plotmere/windows/quotes/quote_field_columns.h"
#include "plotmere/windows/quotes/server_data_columns.h"
#include "plotmere/windows/quotes/trend_state_columns.h"
#include "plotmere/windows/quotes/user_column.h"
#include "plotmere/windows/quotes/value_line_column.h"

namespace {

// Starts null, so no script column can be made until a maker is set; setting null again withdraws
// it.
ScriptColumnMaker g_scriptColumnMaker = nullptr;

}  // namespace

void SetScriptColumnMaker(ScriptColumnMaker maker) {
    g_scriptColumnMaker = maker;
}

std::unique_ptr<CQuoteColumn> CreateScriptColumn(platform::ui::WindowHandle owner,
                                                 std::string_view text) {
    return g_scriptColumnMaker != nullptr ? g_scriptColumnMaker(owner, text) : nullptr;
}

// CColumnSlot writes these ids to saved files and passes them back here on loading, so a number
// must keep its class.
std::unique_ptr<CQuoteColumn> CreateQuoteColumn(int32_t typeId, platform::ui::WindowHandle owner) {
    switch (typeId) {
        case 1:
            return std::make_unique<CQuoteColumnText>();
        case 2:
            return std::make_unique<CQuoteColumnPrice>();
        case 3:
            return std::make_unique<CQuoteColumnInteger>();
        case 4:
            return std::make_unique<CQuoteColumnPercent>();
        case 5:
            return std::make_unique<CQuoteColumnPositionSize>();
        case 6:
            return std::make_unique<CQuoteColumnEntryPrice>();
        case 7:
            return std::make_unique<CQuoteColumnProfit>();
        case kScriptColumnType:
            // This can give null too, so callers check the result even for a listed id.
            return CreateScriptColumn(owner, {});
        case 9:
            return std::make_unique<CQuoteColumnUser>();
        case 10:
            return std::make_unique<CQuoteColumnServerField>(owner);
        case 11:
            return std::make_unique<CQuoteColumnQTD>(owner);
        case 12:
            return std::make_unique<CQuoteColumnPercentProfit>();
        case 13:
            return std::make_unique<CQuoteColumnDMAChannel>(owner);
        case 15:
            return std::make_unique<CQuoteColumnQNS>(owner);
        case 16:
            return std::make_unique<CQuoteColumnQVS>(owner);
        case 17:
            return std::make_unique<CQuoteColumnROCAdj>(owner);
        case 18:
            return std::make_unique<CQuoteColumnQROC>(owner);
        case 19:
            return std::make_unique<CQuoteColumnQVL>(owner);
        case 20:
        case 21:
            return std::make_unique<CQuoteColumnSectorGroup>(owner, typeId == 20);
        case 22:
        // 22 passes true and averages the highs, 23 passes false and averages the lows. The
        // constructor turns the flag back into the same id, so a saved column returns as the same
        // kind.
        case 23:
            return std::make_unique<CQuoteColumnDMAHighLow>(owner, typeId == 22);
        case 24:
            return std::make_unique<CQuoteColumnQCSpread>(owner);
        default:
            return nullptr;
    }
}
