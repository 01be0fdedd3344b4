#include "plotmere/windows/quotes/column_factory.h"

#include "plotmere/windows/quotes/position_columns.h"
#include "plotmere/windows/quotes/quote_field_columns.h"
#include "plotmere/windows/quotes/user_column.h"

namespace {

ScriptColumnMaker g_scriptColumnMaker = nullptr;

}  // namespace

void SetScriptColumnMaker(ScriptColumnMaker maker) {
    g_scriptColumnMaker = maker;
}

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
            return g_scriptColumnMaker != nullptr ? g_scriptColumnMaker(owner) : nullptr;
        case 9:
            return std::make_unique<CQuoteColumnUser>();
        case 12:
            return std::make_unique<CQuoteColumnPercentProfit>();
        default:
            return nullptr;
    }
}
