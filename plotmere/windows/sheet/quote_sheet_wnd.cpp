/*
 * Holds the sheet window's life cycle, its measures and layout, and thin forwards to the model
 * that keeps rows, columns and sort keys. The constructor registers the sheet under an id,
 * OnCreate publishes the window handle to the feed's thread, and OnDestroy withdraws it before the
 * model is cleared. Font, header and label changes pass through MeasureFont, whose results
 * CurrentLayout combines with the client size and the columns. Changes to rows and columns end in
 * Changed, which brings sort keys, scroll position and painting back in line.
 */
#include "plotmere/windows/sheet/quote_sheet_wnd.h"

#include <algorithm>
#include <cstdio>

#include "platform/base/wall_clock.h"
#include "platform/ui/gdi/image_context.h"
#include "platform/ui/timers.h"
#include "platform/ui/window/scroll_bars.h"
#include "platform/ui/window/window_input.h"
#include "plotmere/core/messages/program_messages.h"
#include "plotmere/core_ui/chart_data/chart_data.h"
#include "plotmere/dialogs/controls/cell_edit.h"
#include "plotmere/windows/quotes/column_slot.h"
#include "plotmere/windows/quotes/quote_column.h"
#include "plotmere/windows/quotes/quote_item.h"
#include "plotmere/windows/sheet/quote_sheet_registry.h"

using namespace platform::ui;

// The model is built before the members declared after it, so its constructor may keep the sheet
// it is given but not call into it. The id becomes known before the window exists, but no row has
// subscribed with it yet.
CQuoteSheetWnd::CQuoteSheetWnd()
    : CChildView(kViewKindQuoteSheet),
      m_model(*this, this),
      m_sheetId(QuoteSheetRegistry::Add(*this)),
      m_font(CChartData::DefaultFont()) {}

// No callback finds the sheet once it is out of the registry; the window's
// destruction then releases every row.
CQuoteSheetWnd::~CQuoteSheetWnd() {
    // Waits for a callback that is still inside OnQuote, which may itself want the sheet lock;
    // calling this with that lock held could deadlock.
    QuoteSheetRegistry::Remove(m_sheetId);
    DestroyWindow();
}

LRESULT CQuoteSheetWnd::WindowProc(uint32_t message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case kWmGetFont:
            // The address of the sheet's own font is handed out, so the receiver may use it no
            // longer than the sheet lives.
            return reinterpret_cast<LRESULT>(&m_font);
        case kWmCellEditDone:
            if (lParam != 0) OnEditDone(*reinterpret_cast<const CCellEditDone*>(lParam));
            return 0;
        case kWmSeriesUpdate:
            return OnSeriesNotice(wParam, lParam);
        default:
            return CChildView::WindowProc(message, wParam, lParam);
    }
}

void CQuoteSheetWnd::OnCreate() {
    {
        // The feed's thread reads this handle under the same lock.
        std::lock_guard guard(GetLock());
        m_notifyWindow = GetHandle();
    }
    m_model.SetOwner(GetHandle());
    m_closing = false;
    RegisterDragDrop(*this, *this);
    // Comes before BuildFactoryColumns, which makes columns at least as wide as their title and
    // two blanks: until the font is measured, m_spaceWidth is 0.
    MeasureFont();
    BuildFactoryColumns();
    SetTimer(GetHandle(), kFlashTimer, kFlashTimerPeriod);
    SetFocus(*this);
}

// The feed's thread stops reaching the window before the rows and columns
// go; the rows release their quote handles and series after the lock.
void CQuoteSheetWnd::OnDestroy() {
    m_closing = true;
    RevokeDragDrop(*this);
    KillTimer(GetHandle(), kFlashTimer);
    DestroyEditor();
    {
        std::lock_guard guard(GetLock());
        m_notifyWindow = kNoWindow;
        m_paintedLayout = {};
    }
    m_model.Clear();
    // The base class comes last, because clearing the model releases series with this window's
    // handle.
    CChildView::OnDestroy();
}

void CQuoteSheetWnd::OnSize(uint32_t type, int32_t cx, int32_t cy) {
    CChildView::OnSize(type, cx, cy);
    m_visibleRows = CurrentLayout().VisibleRows();
}

void CQuoteSheetWnd::MeasureFont() {
    // A one-pixel image serves as a drawing surface just to measure the font.
    ImageContext screen(1, 1);
    screen.SelectFont(m_font);
    const TextMetrics metrics = screen.GetTextMetrics();
    m_spaceWidth = screen.GetTextExtent(" ").cx;
    m_rowHeight = std::max(metrics.height, 1);
    // The header grows with the font but doesn't shrink again. With a font 16 high, a requested
    // height of 10 becomes 20 and one of 40 stays 40.
    m_headerHeight = std::max(m_headerHeight, metrics.height + 4);
    m_rowNumberWidth = 4 * metrics.aveCharWidth;
    m_labelHeight = m_displayLabels ? metrics.height + 4 : 0;
    // Comes last, since CurrentLayout reads the heights set above.
    m_visibleRows = CurrentLayout().VisibleRows();
}

void CQuoteSheetWnd::SetFont(const LogFont& font) {
    m_font = font;
    MeasureFont();
    Invalidate();
}

void CQuoteSheetWnd::SetHeaderHeight(int32_t height) {
    m_headerHeight = height;
    MeasureFont();
    Invalidate();
}

void CQuoteSheetWnd::SetDisplayLabels(bool display) {
    m_displayLabels = display;
    MeasureFont();
    Invalidate();
}

void CQuoteSheetWnd::SetColors(const QuoteSheetColors& colors) {
    m_colors = colors;
    Invalidate();
}

void CQuoteSheetWnd::SetTitleTemplate(std::string titleTemplate) {
    m_titleTemplate = std::move(titleTemplate);
    ShowTitle();
}

std::string CQuoteSheetWnd::ShownTitle() const {
    static constexpr std::string_view kDate = "%d";
    std::string shown = m_titleTemplate;
    size_t at = shown.find(kDate);
    // A template without the mark is returned before the clock is read.
    if (at == std::string::npos) return shown;
    const platform::SystemTime now = platform::LocalNow();
    char date[16];
    std::snprintf(date, sizeof date, "%02d/%02d/%02d", now.month, now.day, now.year % 100);
    for (; at != std::string::npos; at = shown.find(kDate, at)) {
        shown.replace(at, kDate.size(), date);
        // The search goes on behind the inserted date: in "a %d" the mark is at 2, the date takes
        // eight characters, and the next search starts at 10.
        at += std::char_traits<char>::length(date);
    }
    return shown;
}

void CQuoteSheetWnd::ShowTitle() {
    SetWindowText(ShownTitle());
    if (Window* frame = GetParent()) frame->SendMessage(kWmFrameTitle, kFrameTitleFromView, 0);
}

// A snapshot for the window's thread. The slots are read without the lock, which holds because
// they change on that thread alone; hidden columns are passed on with their flag, so column
// indexes stay the same as the model's.
CQuoteSheetLayout CQuoteSheetWnd::CurrentLayout() const {
    CQuoteSheetLayout layout;
    const Rect client = GetClientRect();
    layout.clientWidth = client.Width();
    layout.clientHeight = client.Height();
    layout.labelHeight = m_labelHeight;
    layout.rowNumberWidth = m_rowNumberWidth;
    layout.headerHeight = m_headerHeight;
    layout.rowHeight = m_rowHeight;
    layout.firstRow = m_firstRow;
    layout.rowCount = GetRowCount();
    std::vector<int32_t> widths;
    std::vector<bool> hidden;
    widths.reserve(static_cast<size_t>(GetColumnCount()));
    hidden.reserve(static_cast<size_t>(GetColumnCount()));
    for (int32_t column = 0; column < GetColumnCount(); ++column) {
        widths.push_back(GetColumnSlot(column)->GetWidth());
        hidden.push_back(IsColumnHidden(column));
    }
    layout.LayColumns(widths, hidden, m_firstColumn);
    return layout;
}

void CQuoteSheetWnd::UpdateScrollBars() {
    // Deleting rows can leave the first row past the end: 24 with 24 rows left becomes 23, and an
    // empty sheet gives 0. This and FixFirstColumn also run without a window.
    m_firstRow = std::clamp(m_firstRow, 0, std::max(GetRowCount() - 1, 0));
    FixFirstColumn();
    if (!IsCreated()) return;
    ScrollInfo rows;
    rows.mask = kSifRange | kSifPage | kSifPos;
    rows.max = std::max(GetRowCount() - 1, 0);
    // A page of one row lets the last row scroll to the top: 25 rows give the positions 0 to 24.
    rows.page = 1;
    rows.pos = m_firstRow;
    SetScrollInfo(*this, kSbVert, rows);
    ScrollInfo columns = rows;
    // The horizontal bar counts shown columns. With column 1 of five hidden, the range is 0 to 3
    // and a first column of 2 stands at position 1; a first column of -1 is shown as 0.
    columns.max = std::max(m_model.ShownIndexOf(GetColumnCount()) - 1, 0);
    columns.pos = std::max(m_model.ShownIndexOf(m_firstColumn), 0);
    SetScrollInfo(*this, kSbHorz, columns);
}

void CQuoteSheetWnd::Changed() {
    m_model.FollowSortColumns();
    UpdateScrollBars();
    GetMainFrameModified();
    Invalidate();
}

int32_t CQuoteSheetWnd::GetRowCount() const {
    return m_model.GetRowCount();
}

CQuoteItem* CQuoteSheetWnd::GetRowItem(int32_t row) const {
    return m_model.GetRowItem(row);
}

void CQuoteSheetWnd::RowsReordered() {
    m_model.RowsReordered();
}

int32_t CQuoteSheetWnd::GetColumnCount() const {
    return m_model.GetColumnCount();
}

CColumnSlot* CQuoteSheetWnd::GetColumnSlot(int32_t column) const {
    return m_model.GetColumnSlot(column);
}

bool CQuoteSheetWnd::IsColumnHidden(int32_t column) const {
    return m_model.IsColumnHidden(column);
}

void CQuoteSheetWnd::SetSymbols(const std::vector<std::string>& symbols) {
    // Rows beyond the list keep their symbols, missing rows are appended, and an empty string
    // clears its row.
    for (size_t i = 0; i < symbols.size(); ++i)
        SetRowSymbol(symbols[i].c_str(), static_cast<int32_t>(i));
}

void CQuoteSheetWnd::GetSymbols(std::vector<std::string>& symbols) const {
    m_model.GetSymbols(symbols);
}

double CQuoteSheetWnd::GetColumnValueByIndex(int32_t row, int32_t column) const {
    return m_model.GetColumnValueByIndex(row, column);
}

double CQuoteSheetWnd::GetColumnValueByTitle(int32_t row, const std::string& title) const {
    return m_model.GetColumnValueByTitle(row, title);
}

// Scaled onto paper, the cells (which leave their last pixel to the grid)
// and the one-pixel grid lines no longer meet: the area is laid in the grid's
// colour first, so no window printed behind the sheet shows between them.
void CQuoteSheetWnd::DrawToDC(DeviceContext& dc) {
    // The saved state is restored at the end, so the clipping set here doesn't stay on the
    // caller's context.
    const int32_t level = dc.SaveDC();
    dc.IntersectClipRect(GetClientRect());
    dc.FillSolidRect(GetClientRect(), m_colors.grid);
    Draw(dc);
    dc.RestoreDC(level);
}
