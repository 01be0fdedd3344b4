// The rows' menu commands on the sheet's own settings (colours, font,
// title, the two flags), on a row's position, and Close.
#include <cmath>

#include "platform/ui/font_dialog.h"
#include "plotmere/dialogs/colors/dlg_prop_quote_colors.h"
#include "plotmere/dialogs/engine/owner_steps.h"
#include "plotmere/dialogs/other/dlg_position.h"
#include "plotmere/dialogs/other/dlg_title.h"
#include "plotmere/windows/quotes/quote_item.h"
#include "plotmere/windows/sheet/quote_sheet_commands.h"
#include "plotmere/windows/sheet/quote_sheet_wnd.h"

namespace {

constexpr int32_t kSideShort = 1;

QuoteColorsValues ToDialog(const QuoteSheetColors& colors) {
    QuoteColorsValues values;
    values.text = colors.text;
    values.back = colors.back;
    values.alternate = colors.alternateBack;
    values.alternateEvery = colors.alternateEvery;
    values.empty = colors.empty;
    values.grid = colors.grid;
    values.changeText = colors.changeText;
    values.changeBack = colors.changeBack;
    return values;
}

QuoteSheetColors FromDialog(const QuoteColorsValues& values) {
    QuoteSheetColors colors;
    colors.text = values.text;
    colors.back = values.back;
    colors.alternateBack = values.alternate;
    colors.alternateEvery = values.alternateEvery;
    colors.empty = values.empty;
    colors.grid = values.grid;
    colors.changeText = values.changeText;
    colors.changeBack = values.changeBack;
    return colors;
}

}  // namespace

void CQuoteSheetWnd::EditColors() {
    CDlgPropQuoteColors dialog;
    QuoteSheetColors chosen = m_colors;
    const int32_t result = dialogs::RunPropertyDialog(
        dialog, [&](CDlgPropQuoteColors& d) { d.Values() = ToDialog(m_colors); },
        [&](CDlgPropQuoteColors& d) { chosen = FromDialog(d.Values()); });
    if (result != dialogs::kIdOk) return;
    SetColors(chosen);
    GetMainFrameModified();
}

void CQuoteSheetWnd::EditFont() {
    const std::optional<platform::ui::LogFont> chosen =
        platform::ui::GetFontDialogService().ChooseFont(m_font);
    if (!chosen) return;
    SetFont(*chosen);
    GetMainFrameModified();
}

void CQuoteSheetWnd::EditTitleTemplate() {
    std::string title = m_titleTemplate;
    if (!::EditTitle(title)) return;
    SetTitleTemplate(std::move(title));
    GetMainFrameModified();
}

void CQuoteSheetWnd::EditPosition(int32_t row) {
    CQuoteItem* item = GetRowItem(row);
    if (item == nullptr || item->GetQuoteHandle() == 0) return;
    PositionEntry entry;
    {
        std::lock_guard guard(GetLock());
        entry.symbol = item->GetSymbol();
        entry.size = std::fabs(item->GetPositionSize());
        entry.side = item->GetPositionSize() < 0 ? kSideShort : 0;
        if (!IsNoValue(item->GetEntryPrice())) entry.entryPrice = item->GetEntryPrice();
    }
    // The dialog runs without the sheet lock: the feed's thread would wait
    // for the user otherwise.
    CDlgPosition dialog;
    const int32_t result = dialogs::RunPropertyDialog(
        dialog, [&](CDlgPosition& d) { d.Values() = entry; },
        [&](CDlgPosition& d) { entry = d.Values(); });
    if (result != dialogs::kIdOk) return;
    {
        std::lock_guard guard(GetLock());
        // The row may have gone while the dialog was open.
        if (GetRowItem(row) != item) return;
        const double size = std::fabs(entry.size);
        item->SetPositionSize(entry.side == kSideShort ? -size : size);
        item->SetEntryPrice(entry.entryPrice);
        item->UpdateProfit();
    }
    GetMainFrameModified();
    Invalidate();
}

bool CQuoteSheetWnd::OnSettingsCommand(uint32_t id) {
    namespace cmd = quote_sheet_commands;
    switch (id) {
        case cmd::kColors:
            EditColors();
            return true;
        case cmd::kFont:
            EditFont();
            return true;
        case cmd::kChangeTitle:
            EditTitleTemplate();
            return true;
        case cmd::kEditPosition:
            EditPosition(m_clicked);
            return true;
        case cmd::kSortLock:
            SetSortLock(!m_sortLock);
            GetMainFrameModified();
            return true;
        case cmd::kDisplayLabels:
            SetDisplayLabels(!m_displayLabels);
            GetMainFrameModified();
            return true;
        case cmd::kCloseQuoteSheet:
            CloseParentFrame();
            return true;
        default:
            return false;
    }
}
