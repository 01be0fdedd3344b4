/*
 * Shows a list model as a scrollable, sortable table by working on a private copy of it. ShowEntry
 * or a list notification picks the model, TakeCurrent makes it current, Rebuild makes the filtered
 * copy, and Layout measures it and resets the view. Hit testing, clicks, hovering and scrolling
 * then read the column positions and header heights that Layout stored, so it has to run after
 * each new copy. Clicks and several menu commands end as messages to the owner window, while pair
 * commands go to the pair list service.
 */
#include "plotmere/windows/reports/list_report_wnd.h"

#include <algorithm>

#include "platform/ui/gdi/draw_text.h"
#include "platform/ui/gdi/image_context.h"
#include "platform/ui/menu.h"
#include "platform/ui/menu_runner.h"
#include "platform/ui/window/scroll_bars.h"
#include "platform/ui/window/window_input.h"
#include "platform/ui/window/window_messages.h"
#include "plotmere/charts/view/view_services.h"
#include "plotmere/core/messages/program_messages.h"
#include "plotmere/core/pairs/pair_list.h"
#include "plotmere/core_ui/chart_data/chart_data.h"
#include "plotmere/windows/lists/list_entry.h"
#include "plotmere/windows/lists/list_source.h"
#include "plotmere/windows/market_services.h"

using namespace platform::ui;

namespace {

// Null when the service isn't set or has no list, so callers test the result before using it.
CPairList* PairList() {
    const auto& pairs = GetMarketServices().pairList;
    return pairs ? pairs() : nullptr;
}

// The index of the data row in `rows` that was `row` before a sort.
int32_t NewIndexOf(const std::vector<size_t>& order, int32_t row) {
    // Each element holds the old index of the row now at that place: with order {2, 0, 1}, old row
    // 0 is found at index 1.
    for (size_t i = 0; i < order.size(); ++i) {
        if (order[i] == static_cast<size_t>(row)) return static_cast<int32_t>(i);
    }
    return -1;
}

}  // namespace

CListReportWnd::CListReportWnd(uint32_t commandId) : CReportWnd(commandId) {
    const auto& font = GetViewServices().applicationFont;
    m_font = font ? font() : CChartData::DefaultFont();
}

CListReportWnd::~CListReportWnd() = default;

bool CListReportWnd::Create(Window* parent, const Rect& rect, uint32_t id) {
    return Window::Create(
        parent, rect,
        kWsChild | kWsVisible | kWsClipSiblings | kWsClipChildren | kWsHScroll | kWsVScroll, id,
        kCaption);
}

// Only stores the filter. The table on screen changes at the next Rebuild or CopyFrom, which pass
// it to MakeDisplayCopy.
void CListReportWnd::SetFilter(std::string expression, bool numeric, std::string titleSuffix) {
    m_filter = {std::move(expression), numeric, std::move(titleSuffix)};
}

int32_t CListReportWnd::GetKeyColumn(int32_t role) const {
    // Roles start at 1 and the array at 0, so role 3 reads m_keyColumns[2]. The range test keeps
    // kRoleNone and foreign values out of the array.
    return role >= kRoleSymbol && role <= kRoleKey3 ? m_keyColumns[role - 1] : -1;
}

// --- Models -----------------------------------------------------------------

void CListReportWnd::ShowEntry(CListEntry* entry) {
    // An entry without a model is treated like no entry. Layout still runs, because the selection,
    // scroll position and key columns belong to the copy just dropped.
    if (entry == nullptr || entry->GetModel() == nullptr) {
        m_current = nullptr;
        m_pending = nullptr;
        m_copy.reset();
        Layout();
        if (IsCreated()) Invalidate();
        return;
    }
    CListModel* model = entry->GetModel();
    // A client hears when the list is ready, when its colours change and
    // when the folders are reset.
    entry->AddClient(GetHandle());
    switch (model->GetLoadState()) {
        case kListNeverRequested:
            // Set before the request, so that a ready notification arriving during the call
            // already finds its model pending. The previous list stays on screen until then.
            m_pending = model;
            GetListSource().RequestList(*entry);
            return;
        case kListRequested:
            m_pending = model;
            return;
        default:
            // Showing the current list again would rebuild the copy and lose the scroll position
            // and selection.
            if (model == m_current) return;
            m_pending = nullptr;
            TakeCurrent(model);
            return;
    }
}

// Expects a non-null model whose data is loaded. The list type is kept for the row menu, which
// offers pair commands for one type only.
void CListReportWnd::TakeCurrent(CListModel* model) {
    m_current = model;
    m_listType = model->GetListType();
    m_title = model->title.empty() ? model->caption : model->title;
    Rebuild();
    if (IsCreated()) Invalidate();
}

void CListReportWnd::OnListLoaded(CListModel* model) {
    // Only the latest model waited for is accepted, so a slow answer for a list the user has since
    // left can't replace the newer choice.
    if (model == nullptr || model != m_pending) return;
    m_pending = nullptr;
    TakeCurrent(model);
}

void CListReportWnd::OnListChanged(CListModel* model) {
    // The null test matters when nothing is current: a null model would otherwise equal m_current
    // and pass.
    if (model == nullptr || model != m_current || !RebuildsOnChange()) return;
    Rebuild();
    if (IsCreated()) Invalidate();
}

void CListReportWnd::MarkStale() {
    if (!m_copy) return;
    // The copy belongs to this window, so it can stay on screen after both model pointers are
    // dropped. Layout isn't run, which keeps the scroll position and selection.
    m_copy->caption = "*OLD* " + m_copy->caption + " *OLD*";
    m_current = nullptr;
    m_pending = nullptr;
    if (IsCreated()) Invalidate();
}

void CListReportWnd::Rebuild() {
    // Without a current model the copy is dropped too, so a Rebuild after MarkStale empties the
    // window.
    m_copy = m_current ? MakeDisplayCopy(*m_current, m_filter) : nullptr;
    Layout();
}

void CListReportWnd::CopyFrom(const CListReportWnd& other) {
    if (other.m_current == nullptr) return;
    // Copies the other window's source model, not its display copy, so that window's filter and
    // header sorting don't carry over. This window's m_current is left alone, and a later Rebuild
    // goes back to it.
    m_copy = MakeDisplayCopy(*other.m_current, m_filter);
    Layout();
    if (IsCreated()) Invalidate();
}

void CListReportWnd::GetColumnValues(std::vector<std::string>& values) const {
    const int32_t column = GetKeyColumn(kRoleSymbol);
    if (!m_copy || column < 0) return;
    for (const CListRow& row : m_copy->Rows()) {
        // Break rows hold no data cells, and a row may have fewer cells than there are columns.
        // Values come in display order, after those already in the vector.
        if (row.IsBreak() || row.cells.size() <= static_cast<size_t>(column)) continue;
        values.push_back(row.cells[static_cast<size_t>(column)]);
    }
}

// --- Layout -----------------------------------------------------------------

void CListReportWnd::MeasureFont() {
    // A one-pixel image gives a drawing context to measure text with, without needing the window's
    // own.
    ImageContext screen(1, 1);
    screen.SelectFont(m_font);
    const TextMetrics metrics = screen.GetTextMetrics();
    // At least 1, because RowAt divides by the row height. With a text height of 13 and a descent
    // of 3, a row is 13 + 6 = 19 pixels high.
    m_rowHeight = std::max(1, metrics.height + 2 * metrics.descent);
    m_textOffset = metrics.descent;
    m_textIndent = metrics.aveCharWidth / 2;
    m_averageCharWidth = std::max(1, metrics.aveCharWidth);
    m_headerHeight = 4 * metrics.descent + 2 * metrics.height;
}

// Widths from the widest data cell and the title wrapped at that width; the
// header grows to the tallest title.
void CListReportWnd::Layout() {
    m_headerTextHeight = m_rowHeight + 3;
    m_headerHeight = std::max(32, 2 * m_rowHeight);
    // Everything reset here is an index into the previous copy and could point past the end of the
    // new one.
    std::fill(std::begin(m_keyColumns), std::end(m_keyColumns), -1);
    m_firstColumn = 0;
    m_firstRow = 0;
    m_selectedRow = -1;
    m_hoveredColumn = -1;
    if (m_copy) {
        ImageContext screen(1, 1);
        screen.SelectFont(m_font);
        int32_t left = 0;
        auto& columns = m_copy->Columns();
        for (size_t i = 0; i < columns.size(); ++i) {
            CListColumn& column = columns[i];
            // Starting from one average character gives a column without any text a width that can
            // still be seen and clicked.
            int32_t width = m_averageCharWidth;
            for (const CListRow& row : m_copy->Rows()) {
                // Break rows are left out, so a long section heading doesn't stretch the first
                // column.
                if (!row.IsBreak() && i < row.cells.size())
                    width = std::max(width, screen.GetTextExtent(row.cells[i]).cx);
            }
            Rect title{0, 0, width, 0};
            // Only measures: the title is wrapped at the data width and the rectangle receives the
            // size it needs.
            DrawText(screen, column.title, title, kDtCenter | kDtWordBreak | kDtCalcRect);
            m_headerTextHeight = std::max(m_headerTextHeight, title.Height() + 3);
            // One average character is added as spacing. With data 50 wide, a title rectangle of
            // 62 and an average of 6, the column is 68 wide and the next one starts 68 further
            // right.
            width = std::max(width, title.Width()) + m_averageCharWidth;
            column.left = left;
            column.width = width;
            left += width;
            // The first column with a role keeps it; later columns with the same role are ignored.
            if (column.role >= kRoleSymbol && column.role <= kRoleKey3 &&
                m_keyColumns[column.role - 1] < 0)
                m_keyColumns[column.role - 1] = static_cast<int32_t>(i);
        }
        // Needs a second pass, since the tallest title is known only after all columns are
        // measured.
        for (CListColumn& column : columns) column.headerHeight = m_headerTextHeight;
    }
    // The titles sit at the bottom of the header. Row height 19 and one-line titles give 38 + 22 =
    // 60, so titles cover y 38 to 59 and rows start at 60.
    m_headerHeight += m_headerTextHeight;
    UpdateScrollBars();
}

void CListReportWnd::UpdateScrollBars() {
    // Before creation there are no bars to set; OnCreate runs Layout again and sets them then.
    if (!IsCreated()) return;
    const int32_t columns = m_copy ? static_cast<int32_t>(m_copy->GetColumnCount()) : 0;
    const int32_t rows = m_copy ? static_cast<int32_t>(m_copy->GetRowCount()) : 0;
    // The range ends at the last index, so even the last column can be scrolled to the left edge.
    // Rows work the same way.
    SetScrollRange(*this, kSbHorz, 0, std::max(0, columns - 1));
    SetScrollPos(*this, kSbHorz, m_firstColumn);
    SetScrollRange(*this, kSbVert, 0, std::max(0, rows - 1));
    SetScrollPos(*this, kSbVert, m_firstRow);
}

// The first visible column starts at the left edge.
void CListReportWnd::ShiftColumns() {
    if (!m_copy) return;
    auto& columns = m_copy->Columns();
    if (columns.empty()) return;
    // The subtraction works from any earlier shift. Lefts 0, 50, 120 become -50, 0, 70 for first
    // column 1, and going back to column 0 subtracts -50 and restores them.
    const int32_t shift = columns[static_cast<size_t>(m_firstColumn)].left;
    for (CListColumn& column : columns) column.left -= shift;
}

int32_t CListReportWnd::RowAt(Point point) const {
    if (!m_copy || point.y < m_headerHeight) return -1;
    // With a header of 60, rows of 19 and first row 5, y = 100 gives 40 / 19 = 2, plus 5 is row 7.
    // Break rows count as rows here.
    const int32_t row = (point.y - m_headerHeight) / m_rowHeight + m_firstRow;
    return row < static_cast<int32_t>(m_copy->GetRowCount()) ? row : -1;
}

int32_t CListReportWnd::ColumnAt(int32_t x) const {
    if (!m_copy) return -1;
    const auto& columns = m_copy->Columns();
    // Columns scrolled off to the left have negative positions, so the search begins at the first
    // visible one.
    for (size_t i = static_cast<size_t>(m_firstColumn); i < columns.size(); ++i) {
        if (x >= columns[i].left && x < columns[i].left + columns[i].width)
            return static_cast<int32_t>(i);
    }
    return -1;
}

// --- Messages ---------------------------------------------------------------

LRESULT CListReportWnd::WindowProc(uint32_t message, WPARAM wParam, LPARAM lParam) {
    if (message == kWmListNotify) {
        // The handlers compare this pointer with the pending or current model before using it, so
        // a notification about another list has no effect.
        auto* model = reinterpret_cast<CListModel*>(lParam);
        switch (wParam) {
            case kListReady:
                OnListLoaded(model);
                break;
            case kListConditionsApplied:
                OnListChanged(model);
                break;
            case kListDetached:
                MarkStale();
                break;
            default:
                break;
        }
        return 1;
    }
    return CReportWnd::WindowProc(message, wParam, lParam);
}

void CListReportWnd::OnCreate() {
    // Must come first: Layout builds its widths and heights from the row height and character
    // width measured here.
    MeasureFont();
    Layout();
}

void CListReportWnd::OnMouse(uint32_t message, uint32_t flags, Point point) {
    switch (message) {
        case kWmLButtonDown:
            OnLeftButton(flags, point);
            return;
        case kWmRButtonUp:
            if (point.y >= m_headerHeight) {
                // Remembered because the menu's pair commands run later through OnCommand, which
                // gets no point. Releases over the header do nothing.
                m_contextRow = RowAt(point);
                OnRowContextMenu(point, m_contextRow);
            }
            return;
        case kWmMouseMove:
            OnHover(point);
            return;
        default:
            CReportWnd::OnMouse(message, flags, point);
            return;
    }
}

void CListReportWnd::OnLeftButton(uint32_t flags, Point point) {
    // Tested first, since the corner box lies inside the header. A click elsewhere above the
    // column titles does nothing.
    if (point.x < kMenuButtonSize && point.y < kMenuButtonSize) {
        ShowContextMenu({0, kMenuButtonSize});
        return;
    }
    if (point.y >= m_headerHeight) {
        if (const int32_t row = RowAt(point); row >= 0) OnRowClicked(row, point.x);
        return;
    }
    if (point.y >= m_headerHeight - m_headerTextHeight) {
        if (const int32_t column = ColumnAt(point.x); column >= 0)
            OnHeaderClicked(column, (flags & kMkControl) != 0);
    }
}

void CListReportWnd::OnRowClicked(int32_t row, int32_t x) {
    const CListRow& clicked = m_copy->GetRow(static_cast<size_t>(row));
    // Break rows can't be selected or sent. A data row is selected even when there is no owner to
    // tell.
    if (clicked.IsBreak()) return;
    m_selectedRow = row;
    Invalidate();
    if (GetTarget() == kNoWindow || m_clickMode <= 0) return;
    const auto send = [&](int32_t column, int32_t role) {
        // A row too short to hold the column sends nothing, which keeps the cell access in range.
        if (column < 0 || clicked.cells.size() <= static_cast<size_t>(column)) return;
        SendToOwner(static_cast<uint32_t>(role),
                    reinterpret_cast<LPARAM>(clicked.cells[static_cast<size_t>(column)].c_str()));
    };
    if (m_clickMode > 1) {
        const int32_t column = ColumnAt(x);
        if (column >= 0) {
            const int32_t role = m_copy->GetColumn(static_cast<size_t>(column)).role;
            if (role != kRoleNone) send(column, role);
        }
        return;
    }
    // The first of these roles that has a column decides. If the clicked row lacks that cell,
    // nothing is sent and the next role isn't tried.
    for (const int32_t role : {kRoleSymbol, kRoleKey3, kRoleKey2}) {
        if (GetKeyColumn(role) >= 0) {
            send(GetKeyColumn(role), role);
            return;
        }
    }
}

void CListReportWnd::OnHeaderClicked(int32_t column, bool add) {
    // m_copy is set here, because the caller got the column from ColumnAt, which returns -1
    // without a copy.
    m_copy->ToggleSort(static_cast<size_t>(column), add);
    const std::vector<size_t> order = m_copy->SortRows();
    // The same row stays selected wherever the sort put it.
    if (m_selectedRow >= 0) m_selectedRow = NewIndexOf(order, m_selectedRow);
    Invalidate();
}

void CListReportWnd::OnHover(Point point) {
    // A leave request reports once, so the flag prevents repeated requests during one visit and
    // OnMouseLeave clears it for the next.
    if (!m_trackingMouse) {
        TrackMouseLeave(*this);
        m_trackingMouse = true;
    }
    const bool inTitles = point.y >= m_headerHeight - m_headerTextHeight && point.y < m_headerHeight;
    const int32_t hovered = inTitles ? ColumnAt(point.x) : -1;
    // Mouse moves arrive in quick succession; repainting only when the column changes avoids
    // constant redrawing.
    if (hovered == m_hoveredColumn) return;
    m_hoveredColumn = hovered;
    Invalidate();
}

void CListReportWnd::OnMouseLeave() {
    m_trackingMouse = false;
    if (m_hoveredColumn < 0) return;
    m_hoveredColumn = -1;
    Invalidate();
}

bool CListReportWnd::OnMouseWheel(uint32_t, int32_t delta, Point) {
    // Only the sign of the delta counts: each wheel message moves one row, however large its
    // delta.
    OnVScroll(delta < 0 ? kSbLineDown : kSbLineUp, 0);
    return true;
}

namespace {

// Where a scroll code moves a first visible item in 0..last.
int32_t Scrolled(uint32_t code, int32_t position, int32_t current, int32_t last) {
    // The caller keeps last at 0 or more, which clamp needs for a valid range. Page codes move a
    // single item like line codes. With last 39, a thumb position of 50 gives 39.
    switch (code) {
        case kSbLineUp:
        case kSbPageUp:
            return std::max(0, current - 1);
        case kSbLineDown:
        case kSbPageDown:
            return std::min(last, current + 1);
        case kSbThumbPosition:
        case kSbThumbTrack:
            return std::clamp(position, 0, last);
        case kSbTop:
            return 0;
        case kSbBottom:
            return last;
        default:
            return current;
    }
}

}  // namespace

void CListReportWnd::OnVScroll(uint32_t code, int32_t position) {
    if (!m_copy) return;
    // An empty list would give -1, so the lower bound keeps the first row at 0.
    const int32_t last = std::max(0, static_cast<int32_t>(m_copy->GetRowCount()) - 1);
    ScrollRows(Scrolled(code, position, m_firstRow, last));
}

void CListReportWnd::OnHScroll(uint32_t code, int32_t position) {
    if (!m_copy) return;
    const int32_t last = std::max(0, static_cast<int32_t>(m_copy->GetColumnCount()) - 1);
    ScrollColumns(Scrolled(code, position, m_firstColumn, last));
}

void CListReportWnd::ScrollRows(int32_t firstRow) {
    if (firstRow == m_firstRow) return;
    m_firstRow = firstRow;
    SetScrollPos(*this, kSbVert, m_firstRow);
    Invalidate();
}

void CListReportWnd::ScrollColumns(int32_t firstColumn) {
    if (firstColumn == m_firstColumn) return;
    m_firstColumn = firstColumn;
    // Must follow the new first column, since painting and ColumnAt use the shifted positions.
    ShiftColumns();
    SetScrollPos(*this, kSbHorz, m_firstColumn);
    Invalidate();
}

void CListReportWnd::OnKeyDown(uint32_t virtualKey, uint32_t repeat) {
    const auto& panel = GetViewServices().controlPanelWindow;
    // The control panel gets the keys when it exists, even while this window has the focus; the
    // base class sees them only without a panel.
    if (Window* window = panel ? panel() : nullptr) {
        window->SendMessage(kWmKeyDown, virtualKey, repeat);
        return;
    }
    CReportWnd::OnKeyDown(virtualKey, repeat);
}

// --- Menus and commands -----------------------------------------------------

// The right button's release is handled where it happens (rows only).
bool CListReportWnd::OnContextMenu(WindowHandle, Point) {
    // Returning true marks the message as handled, so no second menu opens after the one OnMouse
    // shows.
    return true;
}

void CListReportWnd::ShowMenu(const Menu& menu, Point client) {
    // Converts the point in place, because the popup menu is positioned in screen coordinates.
    ClientToScreen(client);
    TrackPopupMenu(menu, kTpmRightButton, client, *this);
}

std::unique_ptr<Menu> CListReportWnd::MakeGeneralMenu() const {
    auto menu = std::make_unique<Menu>();
    menu->AppendItem(kCmdPrint, "Print...");
    menu->AppendItem(kCmdCreatePair, "Create Pair...");
    menu->AppendItem(kCmdAutoChart, "Auto Chart...");
    menu->AppendItem(kCmdAutoPrint, "Auto Print...");
    menu->AppendItem(kCmdExport, "Export...");
    menu->AppendItem(kCmdImportPairs, "Import Pairs...");
    menu->AppendItem(kCmdAutoQuoteSheet, "Auto Quote Sheet");
    menu->EnableItem(kCmdPrint, m_copy != nullptr);
    return menu;
}

void CListReportWnd::ShowContextMenu(Point client) {
    ShowMenu(*MakeGeneralMenu(), client);
}

int32_t CListReportWnd::ContextPair() const {
    CPairList* pairs = PairList();
    // The context row may be -1, or lie beyond a copy that has since become shorter.
    if (!m_copy || pairs == nullptr || m_contextRow < 0 ||
        m_contextRow >= static_cast<int32_t>(m_copy->GetRowCount()))
        return -1;
    const CListRow& row = m_copy->GetRow(static_cast<size_t>(m_contextRow));
    if (row.IsBreak() || row.cells.empty()) return -1;
    for (int32_t i = 0; i < pairs->GetCount(); ++i) {
        // Pairs are matched by exact name with the row's first cell, whatever that column's role
        // is.
        if (pairs->GetAt(i)->name == row.cells[0]) return i;
    }
    return -1;
}

void CListReportWnd::OnRowContextMenu(Point client, int32_t) {
    // Pair commands appear only if the row still names an existing pair; otherwise the general
    // menu opens.
    if (m_listType == kPairsListType && ContextPair() >= 0) {
        Menu menu;
        menu.AppendItem(kCmdEditPair, "Edit Pair...");
        menu.AppendItem(kCmdDeletePair, "Delete Pair");
        ShowMenu(menu, client);
        return;
    }
    ShowContextMenu(client);
}

void CListReportWnd::SendToOwner(uint32_t wParam, LPARAM lParam) const {
    if (GetTarget() == kNoWindow) return;
    // The send returns after the owner has handled it, so pointers to cell text need to live only
    // that long.
    platform::ui::SendMessage(GetTarget(), GetTargetMessage(), wParam, lParam);
}

bool CListReportWnd::OnCommand(uint32_t id) {
    const auto self = static_cast<LPARAM>(GetHandle());
    switch (id) {
        case kCmdPrint:
            Print();
            return true;
        case kCmdCreatePair:
            // Index -1 names no existing pair, which is how a new one is asked for.
            if (CPairList* pairs = PairList()) pairs->EditPair(-1);
            return true;
        case kCmdImportPairs:
            if (CPairList* pairs = PairList()) pairs->ImportPairs();
            return true;
        case kCmdEditPair:
            // The pair is looked up again when the command runs. A result of 0 or more also shows
            // that the list exists, as ContextPair returns -1 without one.
            if (const int32_t pair = ContextPair(); pair >= 0) PairList()->EditPair(pair);
            return true;
        case kCmdDeletePair:
            if (const int32_t pair = ContextPair(); pair >= 0) PairList()->DeletePair(pair);
            return true;
        case kCmdAutoChart:
            SendToOwner(kOwnerAutoChart, self);
            return true;
        case kCmdAutoPrint:
            SendToOwner(kOwnerAutoPrint, self);
            return true;
        case kCmdAutoQuoteSheet:
            SendToOwner(kOwnerAutoQuoteSheet, self);
            return true;
        case kCmdCopyToMainReport:
            SendToOwner(kOwnerCopyToMainReport, self);
            return true;
        case kCmdExport:
            ExportCsv();
            return true;
        default:
            return CReportWnd::OnCommand(id);
    }
}

CListReportWnd* ListReportFromHandle(WindowHandle handle) {
    // The cast yields null both for an unknown handle and for a window of another class.
    return dynamic_cast<CListReportWnd*>(Window::FromHandle(handle));
}
