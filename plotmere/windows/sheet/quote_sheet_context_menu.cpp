// The right click: which menu, on which column or row, and what it grays.
#include <algorithm>

#include "platform/ui/menu_runner.h"
#include "plotmere/core/routing/server_services.h"
#include "plotmere/core_ui/menus/data_type_menu.h"
#include "plotmere/windows/quotes/column_slot.h"
#include "plotmere/windows/quotes/quote_item.h"
#include "plotmere/windows/sheet/quote_sheet_commands.h"
#include "plotmere/windows/sheet/quote_sheet_menus.h"
#include "plotmere/windows/sheet/quote_sheet_wnd.h"

using namespace platform::ui;

std::unique_ptr<Menu> CQuoteSheetWnd::ContextMenuAt(Point client) {
    const CQuoteSheetLayout layout = CurrentLayout();
    const bool anyHidden = m_model.AnyColumnHidden();
    if (client.y <= layout.HeaderBottom()) {
        // On an edge with a hidden slot after it, the click belongs to the
        // column left of the edge, whose neighbour Show Hidden Column shows.
        const int32_t edge = HiddenEdgeAt(layout, client.x);
        const CQuoteSheetLayout::Column* under = layout.ColumnAt(client.x);
        m_clicked = edge >= 0 ? edge : under != nullptr ? under->slot : -1;
        std::unique_ptr<Menu> menu = LoadQuoteSheetHeaderMenu();
        PrepareHeaderMenu(
            *menu,
            {.onColumn = m_clicked >= 0, .hiddenAfterEdge = edge >= 0, .anyHidden = anyHidden});
        BuildDataTypeMenu(*menu, kQuoteSheetCataloguePosition, kAnyDataType,
                          quote_sheet_commands::kFirstCatalogueColumn, "Quenlor Studies", false);
        return menu;
    }
    const bool inRows = client.x >= layout.GridLeft() && client.x < layout.ColumnsRight();
    m_clicked = inRows ? layout.RowAt(client.y) : -1;
    RowMenuState state{
        .sortLock = m_sortLock, .displayLabels = m_displayLabels, .anyHidden = anyHidden};
    if (const CQuoteItem* item = GetRowItem(m_clicked)) {
        state.row = ClickedRow::kExisting;
        std::lock_guard guard(GetLock());
        state.hasQuote = !item->GetSymbol().empty() && item->GetQuoteHandle() != 0;
    } else if (m_clicked >= 0) {
        state.row = ClickedRow::kPastEnd;
    }
    std::unique_ptr<Menu> menu = LoadQuoteSheetMenu();
    PrepareRowMenu(*menu, state);
    return menu;
}

// The menu key gives no point: the menu is the rows' one, for the current
// row where it shows.
bool CQuoteSheetWnd::OnContextMenu(WindowHandle, Point screen) {
    DestroyEditor();
    Point client = screen;
    if (screen.x == -1 && screen.y == -1) {
        const Rect row = CurrentLayout().RowRect(std::max(m_currentRow, m_firstRow));
        client = {row.left + 1, std::max(row.top, CurrentLayout().HeaderBottom() + 1)};
        screen = client;
        ClientToScreen(screen);
    } else {
        ScreenToClient(client);
    }
    const std::unique_ptr<Menu> menu = ContextMenuAt(client);
    TrackPopupMenu(*menu, kTpmRightButton, screen, *this);
    return true;
}
