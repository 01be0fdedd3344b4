// The header menu's column commands: each makes its column and puts it in
// place of the clicked column, or appends it.
#include <array>

#include "plotmere/core/routing/server_services.h"
#include "plotmere/windows/quotes/column_dialogs.h"
#include "plotmere/windows/quotes/column_factory.h"
#include "plotmere/windows/quotes/column_slot.h"
#include "plotmere/windows/quotes/preset_script_columns.h"
#include "plotmere/windows/quotes/quote_column.h"
#include "plotmere/windows/quotes/server_data_columns.h"
#include "plotmere/windows/quotes/value_line_column.h"
#include "plotmere/windows/sheet/quote_sheet_commands.h"
#include "plotmere/windows/sheet/quote_sheet_wnd.h"

namespace {

constexpr int32_t kWideColumn = 150;
constexpr int32_t kValueLineWidth = 120;
constexpr int32_t kValueLineType = 19;

// A data column of the Studies menu: its kind (titled by the kind itself)
// and the width of a new slot for it.
struct StudyColumnCommand {
    uint32_t command;
    int32_t typeId;
    int32_t width;
};

constexpr StudyColumnCommand kStudyColumns[] = {
    {35041, 11, CQuoteSheetWnd::kDefaultColumnWidth},  // QTD
    {35061, 13, kWideColumn},                          // DMA Channel
    {35145, 22, CQuoteSheetWnd::kDefaultColumnWidth},  // DMA High
    {35146, 23, CQuoteSheetWnd::kDefaultColumnWidth},  // DMA Low
    {35094, 15, CQuoteSheetWnd::kDefaultColumnWidth},  // QNS
    {35097, 16, CQuoteSheetWnd::kDefaultColumnWidth},  // QVS
    {35093, 17, CQuoteSheetWnd::kDefaultColumnWidth},  // ROCAdj
    {35095, 18, kWideColumn},                          // QROC
    {35129, 20, CQuoteSheetWnd::kDefaultColumnWidth},  // Breadth Bias Sector
    {35128, 21, CQuoteSheetWnd::kDefaultColumnWidth},  // Breadth Bias Group
    {35147, 24, kWideColumn},                          // QC Spread
};

// The value-line commands by line: Pivot Point, Resistance, Support, the
// prior two-hour high and low, the first closes, the opening extremes.
constexpr std::array<uint32_t, CQuoteColumnQVL::kLevelTypeCount> kValueLineCommands = {
    35112, 35113, 35114, 35104, 35103, 35115, 35107, 35116, 35110};
// "All" makes them in this order.
constexpr std::array<int32_t, CQuoteColumnQVL::kLevelTypeCount> kAllValueLines = {0, 2, 1, 3, 4,
                                                                                  5, 6, 7, 8};

std::unique_ptr<CQuoteColumn> ValueLineColumn(int32_t line, platform::ui::WindowHandle owner) {
    std::unique_ptr<CQuoteColumn> made = CreateQuoteColumn(kValueLineType, owner);
    if (auto* valueLine = dynamic_cast<CQuoteColumnQVL*>(made.get()))
        valueLine->ChooseLevelType(line);
    return made;
}

}  // namespace

void CQuoteSheetWnd::AddAllValueLines(int32_t column) {
    const bool appending = GetColumnSlot(column) == nullptr;
    int32_t slot = column;
    for (size_t i = 0; i < kAllValueLines.size(); ++i) {
        if (appending) {
            slot = -1;
        } else if (i > 0) {
            InsertEmptyColumn(++slot);
        }
        PlaceColumn(slot, ValueLineColumn(kAllValueLines[i], GetHandle()), kValueLineWidth);
        if (CColumnSlot* placed = GetColumnSlot(appending ? GetColumnCount() - 1 : slot))
            placed->SetWidth(kValueLineWidth);
    }
}

void CQuoteSheetWnd::InsertEditedColumn(std::unique_ptr<CQuoteColumn> made) {
    if (made == nullptr) return;
    // The dialog runs before the column joins the sheet: Cancel leaves
    // nothing behind.
    if (made->EditProperties(GetHandle()) != CColumnDialogs::kIdOk) return;
    InsertColumn(m_clicked, std::move(made), kDefaultColumnWidth);
}

bool CQuoteSheetWnd::OnColumnCommand(uint32_t id) {
    namespace cmd = quote_sheet_commands;
    const int32_t clicked = m_clicked;
    for (const StudyColumnCommand& study : kStudyColumns) {
        if (id != study.command) continue;
        PlaceColumn(clicked, CreateQuoteColumn(study.typeId, GetHandle()), study.width);
        return true;
    }
    for (size_t line = 0; line < kValueLineCommands.size(); ++line) {
        if (id != kValueLineCommands[line]) continue;
        const bool replacing = GetColumnSlot(clicked) != nullptr;
        if (PlaceColumn(clicked, ValueLineColumn(static_cast<int32_t>(line), GetHandle()),
                        kValueLineWidth) != nullptr &&
            replacing && GetColumnSlot(clicked)->GetWidth() < kValueLineWidth) {
            GetColumnSlot(clicked)->SetWidth(kValueLineWidth);
            Invalidate();
        }
        return true;
    }
    if (FindPresetScriptColumn(static_cast<int32_t>(id)) != nullptr) {
        PlaceColumn(clicked, CreatePresetScriptColumn(static_cast<int32_t>(id), GetHandle()),
                    kDefaultColumnWidth);
        return true;
    }
    if (id >= cmd::kFirstCatalogueColumn && id <= cmd::kLastCatalogueColumn) {
        const DataTypeEntry* entry =
            GetServerServices().GetDataType(static_cast<int32_t>(id - cmd::kFirstCatalogueColumn));
        if (entry != nullptr) {
            PlaceColumn(clicked, CQuoteColumnServerField::FromCatalogue(*entry, GetHandle()),
                        kDefaultColumnWidth);
        }
        return true;
    }
    switch (id) {
        case cmd::kValueLinesAll:
            AddAllValueLines(clicked);
            return true;
        case cmd::kInsertScriptColumn:
            InsertEditedColumn(CreateScriptColumn(GetHandle(), {}));
            return true;
        case cmd::kInsertCustomColumn:
            InsertEditedColumn(CreateQuoteColumn(kUserColumnType, GetHandle()));
            return true;
        default:
            return false;
    }
}
