// The rows' menu commands on the sheet's own settings (colours, font,
// title, the two flags), on a row's position, and Close.
#include <cmath>

#include "platform/ui/font_dialog.h"
#include "plotmere/dialogs/colors/dlg_prop_quote_colors.h"
#include "plotmere/dialogs/engine/dialog_bindings.h"
#include "plotmere/dialogs/engine/owner_steps.h"
#include "plotmere/dialogs/other/dlg_position.h"
#include "plotmere/dialogs/other/dlg_title.h"
#include "plotmere/windows/quotes/quote_item.h"
#include "plotmere/windows/sheet/quote_sheet_commands.h"
#include "plotmere/windows/sheet/quote_sheet_wnd.h"

namespace {

// The side that marks a short position in the dialog's values; EditPosition gives 0 for a size
// that isn't negative.
constexpr int32_t kSideShort = 1;

}  // namespace

void CQuoteSheetWnd::EditColors() {
    using C = QuoteSheetColors;
    using V = QuoteColorsValues;
    // Static, so the table that ties the sheet's colours to the dialog's values is built once, at
    // the first call. A colour missing here would not reach the dialog or come back from it.
    static const DialogBindings<C, V> bindings{
        param::Same(&C::text, &V::text),
        param::Same(&C::back, &V::back),
        param::Same(&C::alternateBack, &V::alternate),
        param::Same(&C::alternateEvery, &V::alternateEvery),
        param::Same(&C::empty, &V::empty),
        param::Same(&C::grid, &V::grid),
        param::Same(&C::changeText, &V::changeText),
        param::Same(&C::changeBack, &V::changeBack),
    };
    CDlgPropQuoteColors dialog;
    // The dialog works on a copy, so leaving it without OK keeps the sheet's colours as they were.
    QuoteSheetColors chosen = m_colors;
    if (dialogs::RunBoundDialog(dialog, bindings, chosen) != dialogs::kIdOk) return;
    SetColors(chosen);
    // SetColors, like the other setters used here, stores the value and refreshes what shows;
    // marking the workspace modified is left to the menu command.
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
    // The row is looked up without the lock, which is enough here because rows change on the
    // window's thread, the one that runs this command.
    if (item == nullptr || item->GetQuoteHandle() == 0) return;
    PositionEntry entry;
    {
        std::lock_guard guard(GetLock());
        entry.symbol = item->GetSymbol();
        entry.size = std::fabs(item->GetPositionSize());
        // The sign of the size is split off for the dialog: a position of -200 shows as size 200
        // with the short side.
        entry.side = item->GetPositionSize() < 0 ? kSideShort : 0;
        // A position without an entry price leaves the entry's own default in place, so the
        // no-value marker isn't put into the dialog as a price.
        if (!IsNoValue(item->GetEntryPrice())) entry.entryPrice = item->GetEntryPrice();
    }
    // The dialog runs without the sheet lock: the feed's thread would wait
    // for the user otherwise.
    CDlgPosition dialog;
    if (dialogs::RunValuesDialog(dialog, entry) != dialogs::kIdOk) return;
    {
        std::lock_guard guard(GetLock());
        // The row may have gone while the dialog was open.
        if (GetRowItem(row) != item) return;
        // The side alone decides the sign. A size typed as -200 becomes 200 first, then -200 for a
        // short position and 200 otherwise.
        const double size = std::fabs(entry.size);
        item->SetPositionSize(entry.side == kSideShort ? -size : size);
        item->SetEntryPrice(entry.entryPrice);
        // Comes after both setters and under the same lock, so the feed's thread doesn't meet the
        // new position beside the old profit.
        item->UpdateProfit();
    }
    GetMainFrameModified();
    Invalidate();
}

// Returns whether the id was one of these commands, also when the user cancelled its dialog; false
// leaves the id to the caller.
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
            // m_clicked holds a row here because the command belongs to the rows' menu; after a
            // header click the same member holds a column. With -1 there is no item and nothing
            // happens.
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
