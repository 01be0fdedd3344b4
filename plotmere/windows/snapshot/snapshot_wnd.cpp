/*
 * Runs a chart's snapshot panel: one item holds the symbol's quote, and the columns of the cells
 * read their values from it. SetSymbol swaps the quote and asks the feed for data; OnQuote then
 * finds the panel by id, recalculates the columns and marks changed cells as flashing; the timer
 * ends the flashes, and Draw paints the cells and fits the window to them. Columns are given the
 * item with AddRow once it has its quote, and must forget it with RemoveRow before the quote is
 * taken away or the column is dropped.
 */
#include "plotmere/windows/snapshot/snapshot_wnd.h"

#include <algorithm>
#include <optional>

#include "platform/base/monotonic_clock.h"
#include "platform/ui/menu.h"
#include "platform/ui/menu_runner.h"
#include "platform/ui/timers.h"
#include "platform/ui/window/invalidate.h"
#include "plotmere/charts/view/view_services.h"
#include "plotmere/core/messages/program_messages.h"
#include "plotmere/feed/quote.h"
#include "plotmere/windows/market_services.h"
#include "plotmere/windows/quotes/column_factory.h"
#include "plotmere/windows/quotes/quote_field_table.h"
#include "plotmere/windows/quotes/window_registry.h"

using namespace platform::ui;

namespace {

using SnapshotRegistry = WindowRegistry<CSnapshotWnd>;

// Symbol, Trade and Net%.
constexpr int32_t kDefaultFields[] = {0, 11, 16};

// Null when the table has no such field; the constructor then leaves that default cell out.
const QuoteFieldInfo* FieldOfId(int32_t fieldId) {
    for (const QuoteFieldInfo& field : QuoteFieldTable()) {
        if (field.fieldId == fieldId) return &field;
    }
    return nullptr;
}

// The Fields menu: the table's rows by their commands, in the menu's order.
constexpr struct {
    const char* text;
    // OnCommand finds the field from this number and not from the menu position, so the entries
    // can be reordered freely as long as each keeps its command.
    uint32_t command;
} kFieldItems[] = {
    {"Symbol", 34898},
    {"Name", 34899},
    {"Exchange", 34920},
    {"Open", 34905},
    {"High", 34906},
    {"Low", 34907},
    {"Close", 34908},
    {"Yesterday's Close", 34919},
    {"Volume", 34911},
    {"Trade", 34909},
    {"Trade Size", 34910},
    {"Trade Time", 34912},
    {"Trade Exchange", 34922},
    {"Change", 34913},
    {"Net%", 34914},
    {"Bid", 34915},
    {"Bid Size", 34916},
    {"Bid Exchange", 34923},
    {"Ask", 34917},
    {"Ask Size", 34918},
    {"Ask Exchange", 34924},
    {"52 Week High", 34900},
    {"52 Week Low", 34901},
    {"Dividend", 34904},
    {"EPS", 34902},
    {"PE Ratio", 34903},
};

}  // namespace

// Registering yields the id that SetSymbol hands to the feed, so a callback carries a number to
// look up and not a pointer to the panel.
CSnapshotWnd::CSnapshotWnd(CChartData* chart)
    : CSnapshotPanel(chart), m_id(SnapshotRegistry::Add(*this)), m_item(kNoWindow) {
    for (const int32_t fieldId : kDefaultFields) {
        if (const QuoteFieldInfo* field = FieldOfId(fieldId)) m_cells.push_back(MakeCell(*field));
    }
}

// No callback finds the panel once it is out of the registry.
CSnapshotWnd::~CSnapshotWnd() {
    SnapshotRegistry::Remove(m_id);
    // Called from this destructor, where virtual calls such as OnDestroy still reach this class;
    // in the base destructor they no longer would.
    DestroyWindow();
    ReleaseQuote();
}

const CSnapshotCell* CSnapshotWnd::GetCell(int32_t index) const {
    if (index < 0 || index >= GetCellCount()) return nullptr;
    return m_cells[static_cast<size_t>(index)].get();
}

SnapshotLook CSnapshotWnd::Look() const {
    return m_chart != nullptr ? SnapshotLookOf(*m_chart) : SnapshotLook{};
}

std::unique_ptr<CSnapshotCell> CSnapshotWnd::MakeCell(const QuoteFieldInfo& field) const {
    auto cell = std::make_unique<CSnapshotCell>();
    cell->caption = field.title;
    cell->label = field.shortTitle;
    cell->column = CreateQuoteColumn(field.kind, GetHandle());
    if (cell->column) {
        cell->column->SetTitle(field.title);
        cell->column->SetFieldId(field.fieldId);
    }
    return cell;
}

LRESULT CSnapshotWnd::WindowProc(uint32_t message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case kWmNcHitTest:
            // A drag anywhere moves the panel within its chart.
            return kHtCaption;
        case kWmSeriesUpdate:
            // Updates with another wParam are left to the base class.
            if (wParam != 1) break;
            Invalidate();
            return 1;
        default:
            break;
    }
    return CSnapshotPanel::WindowProc(message, wParam, lParam);
}

void CSnapshotWnd::OnCreate() {
    SetTimer(GetHandle(), kFlashTimer, kFlashTimerPeriod);
}

void CSnapshotWnd::OnDestroy() {
    KillTimer(GetHandle(), kFlashTimer);
    // Must come before the cells are swapped out: it walks m_cells to make each column forget the
    // item.
    ReleaseQuote();
    Cells cells;
    {
        std::lock_guard guard(m_lock);
        cells.swap(m_cells);
    }
    // The columns are destroyed here, with the lock already left.
    cells.clear();
    CSnapshotPanel::OnDestroy();
}

void CSnapshotWnd::ReleaseQuote() {
    feed::Quote quote;  // given back once the lock is left
    {
        std::lock_guard guard(m_lock);
        for (const auto& cell : m_cells) {
            if (cell->column) cell->column->RemoveRow(m_item);
        }
        quote = m_item.TakeQuote();
    }
}

void CSnapshotWnd::SetSymbol(const std::string& symbol) {
    ReleaseQuote();
    std::string quoted = symbol;
    if (!symbol.empty() && symbol[0] == '#') {
        quoted.clear();
        const auto& firstLong = GetMarketServices().firstLongSymbol;
        // Cleared again on failure, in case the lookup wrote something before it gave up. An empty
        // text then leads to an empty quote.
        if (!firstLong || !firstLong(symbol, quoted)) quoted.clear();
    }
    feed::Quote quote = quoted.empty() ? feed::Quote() : feed::Quote::Create(quoted, OnQuote, m_id);
    // Read now, because the quote is moved into the item below while InitQuote still needs its
    // handle.
    const uint32_t handle = quote.Id();
    {
        std::lock_guard guard(m_lock);
        m_item.SetSymbol(symbol);
        m_item.SetQuote(std::move(quote));
        for (const auto& cell : m_cells) {
            if (cell->column) cell->column->AddRow(m_item);
        }
    }
    // Asked for only once the item holds the handle: OnQuote ignores a handle that is not the
    // item's, so an earlier answer would be lost. The lock has been left by then.
    feed::InitQuote(handle);
    if (IsCreated()) Invalidate();
}

// --- Live data -----------------------------------------------------------------

void CSnapshotWnd::OnQuote(uint32_t handle, int32_t reason, uint32_t user) {
    const SnapshotRegistry::Lookup lookup(user);
    CSnapshotWnd* panel = lookup.Get();
    if (panel == nullptr) return;
    // Other reasons skip the recalculation and only repaint.
    if (reason == feed::kReasonUpdated) panel->OnQuoteUpdated(handle);
    WindowHandle window;
    {
        std::lock_guard guard(panel->m_lock);
        // Checked again because the lock was free after OnQuoteUpdated, and SetSymbol may have put
        // in another quote meanwhile.
        if (panel->m_item.GetQuoteHandle() != handle) return;
        window = panel->GetHandle();
    }
    // Uses the window handle copied under the lock, so that nothing is called on the window while
    // the lock is held.
    platform::ui::InvalidateRect(window, std::nullopt, false);
}

void CSnapshotWnd::OnQuoteUpdated(uint32_t handle) {
    // One deadline serves all cells of this update: a change at 10000 ms flashes until 13000 ms.
    const uint64_t deadline = platform::MonotonicMilliseconds() + kFlashDuration;
    std::lock_guard guard(m_lock);
    if (m_item.GetQuoteHandle() != handle) return;
    for (size_t i = 0; i < m_cells.size(); ++i) {
        CQuoteColumn* column = m_cells[i]->column.get();
        if (column == nullptr) continue;
        column->RecalcOnBar(m_item);
        // The flash is filed under the cell's position, the same index Draw passes to IsFlashing.
        if (column->FieldChanged(m_item) != 0) m_item.SetFlash(static_cast<int32_t>(i), deadline);
    }
}

void CSnapshotWnd::OnTimer(uintptr_t id) {
    if (id != kFlashTimer) {
        CSnapshotPanel::OnTimer(id);
        return;
    }
    bool ended;
    {
        std::lock_guard guard(m_lock);
        // Flashes end on the first tick after their deadline. With a tick each second and a 3
        // second duration, a cell can stay lit for up to about 4 seconds.
        ended =
            m_item.GetQuoteHandle() != 0 && m_item.ExpireFlashes(platform::MonotonicMilliseconds());
    }
    if (ended) InvalidateRect(GetClientRect(), false);
}

// --- Painting ------------------------------------------------------------------

void CSnapshotWnd::Draw(DeviceContext& dc) {
    const SnapshotLook look = Look();
    const Rect client = GetClientRect();
    std::lock_guard guard(m_lock);
    // Returning here leaves the measured widths and the window's size as they were.
    if (m_item.GetQuoteHandle() == 0 || m_item.GetSymbol().starts_with('#')) {
        dc.FillSolidRect(client, look.background);
        return;
    }
    const int32_t rowHeight = look.rowHeight;
    int32_t widestLabel = 0;
    int32_t widestValue = 0;
    {
        // Taken after the panel's lock, and scoped to the painting so that it is given up before
        // MoveWindow is called below.
        const feed::QuoteLock quoteLock(m_item.GetQuoteHandle());
        dc.SelectPen(Pen{kPsSolid, 1, look.line});
        dc.SelectFont(look.font);
        // These are the widths the previous paint measured. On the first paint they are 0, so the
        // rectangles are empty and the clipped texts don't show, but the texts are still measured
        // and the panel gets its size at the end.
        const int32_t cellWidth = m_labelWidth + m_valueWidth;
        std::string text;
        for (size_t i = 0; i < m_cells.size(); ++i) {
            const CSnapshotCell& cell = *m_cells[i];
            const int32_t index = static_cast<int32_t>(i);
            const int32_t top = m_vertical ? index * rowHeight : 0;
            const int32_t left = m_vertical ? 0 : index * cellWidth;
            const Rect label{left, top, left + m_labelWidth, top + rowHeight};
            const Rect value{label.right, top, label.right + m_valueWidth, top + rowHeight};

            dc.SetTextColor(look.labelText);
            dc.SetBkColor(look.labelBack);
            dc.SetTextAlign(kTaCenter | kTaTop);
            dc.ExtTextOut((label.left + label.right) / 2, top, kEtoOpaque | kEtoClipped, label,
                          cell.label);
            widestLabel = std::max(widestLabel, dc.GetTextExtent(cell.label).cx);

            text.clear();
            // The text buffer is reused from cell to cell, so it is cleared first. A cell without
            // a value gets the plain background even while it flashes, and adds nothing to the
            // value width.
            if (cell.column == nullptr || cell.column->GetText(m_item, text) == 0 || text.empty()) {
                dc.FillSolidRect(value, look.background);
                continue;
            }
            widestValue = std::max(widestValue, dc.GetTextExtent(text).cx);
            const bool flashing = m_item.IsFlashing(index);
            dc.SetTextColor(flashing ? look.changeText : look.labelText);
            dc.SetBkColor(flashing ? look.changeBack : look.background);
            const bool leftAligned = cell.column->GetFlagA() != 0;
            dc.SetTextAlign((leftAligned ? kTaLeft : kTaRight) | kTaTop);
            // Aligned text hangs from its x position, so the margin is added at the left edge or
            // taken off at the right one.
            dc.ExtTextOut(leftAligned ? value.left + look.margin : value.right - look.margin, top,
                          kEtoOpaque | kEtoClipped, value, text);
        }
        dc.SetTextAlign(kTaLeft | kTaTop);
        dc.MoveTo(0, 0);
        dc.LineTo(client.right, 0);
        dc.MoveTo(0, client.bottom - 1);
        dc.LineTo(client.right, client.bottom - 1);
    }

    // The panel fits its cells: the widest label and value set the widths.
    const int32_t labelWidth = widestLabel + look.margin;
    // A label, being centred, has one margin in all, a value one on each side. With a widest label
    // of 40, a widest value of 50 and a margin of 4, the widths are 44 and 58: stacked cells make
    // the panel 102 wide, three side by side make it 306.
    const int32_t valueWidth = widestValue + 2 * look.margin;
    const int32_t cells = GetCellCount();
    const int32_t height = m_vertical ? cells * rowHeight : rowHeight;
    // When the measurements still hold, the window is left alone, so that painting doesn't keep
    // moving it.
    if (labelWidth == m_labelWidth && valueWidth == m_valueWidth && client.Height() == height) {
        return;
    }
    m_labelWidth = labelWidth;
    m_valueWidth = valueWidth;
    const int32_t width = m_vertical ? labelWidth + valueWidth : cells * (labelWidth + valueWidth);
    // Taken in the parent's coordinates, which keeps the top left corner where the user dragged
    // it.
    const Rect place = GetWindowRectInParent();
    MoveWindow({place.left, place.top, place.left + width, place.top + height});
}

// --- Menu and commands ---------------------------------------------------------

// Before the first paint the cells have no width yet: no cell is under the
// mouse then.
int32_t CSnapshotWnd::CellAt(Point client) const {
    // The result can lie past the last cell, so callers must check it against the count. With rows
    // of 16, y = 35 gives cell 2 whether or not there are three cells.
    const int32_t rowHeight = Look().rowHeight;
    const int32_t cellWidth = m_labelWidth + m_valueWidth;
    if (m_vertical) return client.y >= 0 ? client.y / rowHeight : -1;
    if (cellWidth <= 0 || client.x < 0) return -1;
    return client.x / cellWidth;
}

// The hit test reports the whole panel as caption, so a right click arrives as a non-client
// message with a screen position, which has to be converted before a cell can be found.
void CSnapshotWnd::OnNcRButtonUp(Point screen) {
    Point client = screen;
    ScreenToClient(client);
    // Kept in a member because the menu's choice arrives separately, in OnCommand.
    m_clicked = CellAt(client);
    Menu menu;
    menu.AppendItem(kCmdVertical, "Vertical Orientation");
    menu.CheckItem(kCmdVertical, m_vertical);
    menu.AppendItem(kCmdInsertCell, "Insert Empty Cell");
    menu.AppendItem(kCmdDeleteCell, "Delete Cell");
    auto fields = std::make_unique<Menu>();
    for (const auto& item : kFieldItems) fields->AppendItem(item.command, item.text);
    menu.AppendPopup(std::move(fields), "Fields");
    TrackPopupMenu(menu, kTpmRightButton, screen, *this);
}

bool CSnapshotWnd::OnCommand(uint32_t id) {
    // A click beyond the last cell is no target for deleting or changing a field, though inserting
    // accepts it.
    const bool onCell = m_clicked >= 0 && m_clicked < GetCellCount();
    if (id == kCmdVertical) {
        m_vertical = !m_vertical;
    } else if (id == kCmdInsertCell) {
        if (m_clicked < 0) return true;
        std::lock_guard guard(m_lock);
        // A click past the end is filled up with empty cells first: with 3 cells and a click at 5,
        // cells 3 and 4 are added and the new one becomes cell 5.
        const auto at = static_cast<size_t>(m_clicked);
        while (m_cells.size() < at) m_cells.push_back(std::make_unique<CSnapshotCell>());
        m_cells.insert(m_cells.begin() + static_cast<ptrdiff_t>(at),
                       std::make_unique<CSnapshotCell>());
    } else if (id == kCmdDeleteCell) {
        if (!onCell) return true;
        // Declared outside the locked block, so the cell and its column are destroyed after the
        // lock is left.
        std::unique_ptr<CSnapshotCell> gone;
        {
            std::lock_guard guard(m_lock);
            gone = std::move(m_cells[static_cast<size_t>(m_clicked)]);
            if (gone->column) gone->column->RemoveRow(m_item);
            m_cells.erase(m_cells.begin() + m_clicked);
        }
    } else if (id >= kFirstQuoteFieldCommand &&
               id < static_cast<uint32_t>(kFirstQuoteFieldCommand + kQuoteFieldCount)) {
        if (!onCell) return true;
        // The range test above keeps this index from 0 to kQuoteFieldCount - 1.
        const QuoteFieldInfo& field = QuoteFieldTable()[id - kFirstQuoteFieldCommand];
        std::unique_ptr<CSnapshotCell> cell = MakeCell(field);
        {
            std::lock_guard guard(m_lock);
            if (cell->column && m_item.GetQuoteHandle() != 0) cell->column->AddRow(m_item);
            std::unique_ptr<CSnapshotCell>& slot = m_cells[static_cast<size_t>(m_clicked)];
            if (slot->column) slot->column->RemoveRow(m_item);
            // The old cell ends up in the local and is destroyed after the lock is left.
            slot.swap(cell);
        }
    } else {
        return CSnapshotPanel::OnCommand(id);
    }
    // The early returns above skip this, so a command that did nothing doesn't mark the workspace
    // as modified.
    Changed();
    return true;
}

void CSnapshotWnd::Changed() {
    // The service may not be set, in which case the panel is only repainted.
    if (const auto& markModified = GetViewServices().markMainFrameModified) markModified();
    Invalidate();
}

void InstallSnapshotPanel() {
    SetSnapshotPanelMaker([](CChartData* chart) { return std::make_unique<CSnapshotWnd>(chart); });
}
