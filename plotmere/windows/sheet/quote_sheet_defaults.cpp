// The sheet's default columns: what a new sheet shows and Factory Defaults
// brings back.
#include <algorithm>
#include <functional>

#include "platform/ui/gdi/image_context.h"
#include "plotmere/core/feed/feed_codes.h"
#include "plotmere/windows/quotes/column_factory.h"
#include "plotmere/windows/quotes/column_slot.h"
#include "plotmere/windows/quotes/preset_script_columns.h"
#include "plotmere/windows/quotes/quote_column.h"
#include "plotmere/windows/quotes/quote_field_table.h"
#include "plotmere/windows/quotes/quote_item.h"
#include "plotmere/windows/quotes/server_data_columns.h"
#include "plotmere/windows/sheet/quote_sheet_wnd.h"

using platform::ui::WindowHandle;

namespace {

// Builds the sheet's starting set of columns and hands it to the model in one step.
// MakeFactoryColumns gathers columns from three sources, the quote field table, the server's
// catalogue and the preset scripts, in the order they will stand on the sheet. BuildFactoryColumns
// then measures each title, passes columns and widths to ResetColumns and scrolls back to the
// first row and column. FactoryDefaults does the same and also calls GetMainFrameModified.
constexpr int32_t kQtdColumnType = 11;
constexpr int32_t kShortFloatPreset = 35042;

std::unique_ptr<CQuoteColumn> FieldColumn(int32_t fieldId, WindowHandle owner) {
    for (const QuoteFieldInfo& info : QuoteFieldTable()) {
        if (info.fieldId == fieldId)
            return CColumnSlot::MakeColumn(owner, info.title, info.kind, info.fieldId);
    }
    // A field id that the table lacks gives no column; MakeFactoryColumns drops it.
    return nullptr;
}

std::unique_ptr<CQuoteColumn> CatalogueColumn(const char* key, WindowHandle owner) {
    return CQuoteColumnServerField::FromCatalogue(key, owner);
}

// The default columns in order; those that can't be made are left out.
std::vector<std::unique_ptr<CQuoteColumn>> MakeFactoryColumns(WindowHandle owner) {
    std::vector<std::unique_ptr<CQuoteColumn>> made;
    for (const int32_t field :
         {feed::kFieldSymbol, feed::kFieldHigh, feed::kFieldLow, feed::kFieldLastTrade,
          feed::kFieldNetChange, feed::kFieldPercentChange})
        made.push_back(FieldColumn(field, owner));
    for (const char* key : {"PowerRank", "TechRank", "SharesShort"})
        made.push_back(CatalogueColumn(key, owner));
    made.push_back(CreatePresetScriptColumn(kShortFloatPreset, owner));
    for (const char* key : {"ShortRank", "ShortRatio", "Type", "QlnTradingRank", "CycleR"})
        made.push_back(CatalogueColumn(key, owner));
    made.push_back(CreateQuoteColumn(kQtdColumnType, owner));
    made.push_back(CatalogueColumn("FutureJuice40", owner));
    // Dropping the nulls at the end keeps the order of the rest, and lets BuildFactoryColumns call
    // GetTitle on each column without a check.
    std::erase(made, nullptr);
    return made;
}

}  // namespace

void CQuoteSheetWnd::BuildFactoryColumns() {
    std::vector<std::unique_ptr<CQuoteColumn>> made = MakeFactoryColumns(GetHandle());
    std::vector<int32_t> widths;
    platform::ui::ImageContext screen(1, 1);
    screen.SelectFont(m_font);
    for (const std::unique_ptr<CQuoteColumn>& column : made) {
        // The title plus a space's width on both sides: 90 pixels of text with m_spaceWidth 4
        // needs 98, which counts only if it exceeds kDefaultColumnWidth.
        const int32_t fits = screen.GetTextExtent(column->GetTitle()).cx + 2 * m_spaceWidth;
        widths.push_back(std::max(kDefaultColumnWidth, fits));
    }
    // The widths match the columns by index, and were measured before the move because it empties
    // made.
    m_model.ResetColumns(std::move(made), widths, kFactoryRows);
    m_firstRow = 0;
    m_firstColumn = 0;
    UpdateScrollBars();
    Invalidate();
}

void CQuoteSheetWnd::FactoryDefaults() {
    BuildFactoryColumns();
    GetMainFrameModified();
}
