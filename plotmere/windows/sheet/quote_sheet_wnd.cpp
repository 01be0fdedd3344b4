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

CQuoteSheetWnd::CQuoteSheetWnd()
    : CChildView(kViewKindQuoteSheet),
      m_sheetId(QuoteSheetRegistry::Add(*this)),
      m_font(CChartData::DefaultFont()) {}

// No callback finds the sheet once it is out of the registry; the window's
// destruction then releases every row.
CQuoteSheetWnd::~CQuoteSheetWnd() {
    QuoteSheetRegistry::Remove(m_sheetId);
    DestroyWindow();
}

LRESULT CQuoteSheetWnd::WindowProc(uint32_t message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case kWmGetFont:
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
        std::lock_guard guard(m_lock);
        m_notifyWindow = GetHandle();
    }
    m_closing = false;
    RegisterDragDrop(*this, *this);
    MeasureFont();
    BuildFactoryColumns();
    SetTimer(GetHandle(), kFlashTimer, kFlashTimerPeriod);
    SetFocus(*this);
}

// Columns and rows leave the arrays under the lock; the rows release their
// quote handles and series after it.
void CQuoteSheetWnd::OnDestroy() {
    m_closing = true;
    RevokeDragDrop(*this);
    KillTimer(GetHandle(), kFlashTimer);
    DestroyEditor();
    std::vector<std::unique_ptr<CColumnSlot>> columns;
    std::vector<RowPtr> rows;
    {
        std::lock_guard guard(m_lock);
        m_notifyWindow = kNoWindow;
        columns.swap(m_columns);
        rows.swap(m_rows);
        m_rowOfHandle.clear();
        m_hasScriptColumns = false;
        m_paintedLayout = {};
    }
    m_sortKeys.clear();
    columns.clear();
    rows.clear();
    CChildView::OnDestroy();
}

void CQuoteSheetWnd::OnSize(uint32_t type, int32_t cx, int32_t cy) {
    CChildView::OnSize(type, cx, cy);
    m_visibleRows = CurrentLayout().VisibleRows();
}

void CQuoteSheetWnd::MeasureFont() {
    ImageContext screen(1, 1);
    screen.SelectFont(m_font);
    const TextMetrics metrics = screen.GetTextMetrics();
    m_spaceWidth = screen.GetTextExtent(" ").cx;
    m_rowHeight = std::max(metrics.height, 1);
    m_headerHeight = std::max(m_headerHeight, metrics.height + 4);
    m_rowNumberWidth = 4 * metrics.aveCharWidth;
    m_labelHeight = m_displayLabels ? metrics.height + 4 : 0;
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
    if (at == std::string::npos) return shown;
    const platform::SystemTime now = platform::LocalNow();
    char date[16];
    std::snprintf(date, sizeof date, "%02d/%02d/%02d", now.month, now.day, now.year % 100);
    for (; at != std::string::npos; at = shown.find(kDate, at)) {
        shown.replace(at, kDate.size(), date);
        at += std::char_traits<char>::length(date);
    }
    return shown;
}

void CQuoteSheetWnd::ShowTitle() {
    SetWindowText(ShownTitle());
    if (Window* frame = GetParent()) frame->SendMessage(kWmFrameTitle, kFrameTitleFromView, 0);
}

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
    widths.reserve(m_columns.size());
    hidden.reserve(m_columns.size());
    for (const auto& slot : m_columns) {
        widths.push_back(slot->GetWidth());
        hidden.push_back(slot->GetFlag() != 0);
    }
    layout.LayColumns(widths, hidden, m_firstColumn);
    return layout;
}

void CQuoteSheetWnd::UpdateScrollBars() {
    m_firstRow = std::clamp(m_firstRow, 0, std::max(GetRowCount() - 1, 0));
    FixFirstColumn();
    if (!IsCreated()) return;
    ScrollInfo rows;
    rows.mask = kSifRange | kSifPage | kSifPos;
    rows.max = std::max(GetRowCount() - 1, 0);
    rows.page = 1;
    rows.pos = m_firstRow;
    SetScrollInfo(*this, kSbVert, rows);
    ScrollInfo columns = rows;
    columns.max = std::max(ShownIndexOf(GetColumnCount()) - 1, 0);
    columns.pos = std::max(ShownIndexOf(m_firstColumn), 0);
    SetScrollInfo(*this, kSbHorz, columns);
}

void CQuoteSheetWnd::Changed() {
    FollowSortColumns();
    UpdateScrollBars();
    GetMainFrameModified();
    Invalidate();
}

int32_t CQuoteSheetWnd::GetRowCount() const {
    return static_cast<int32_t>(m_rows.size());
}

CQuoteItem* CQuoteSheetWnd::GetRowItem(int32_t row) const {
    return row >= 0 && row < GetRowCount() ? m_rows[static_cast<size_t>(row)].get() : nullptr;
}

int32_t CQuoteSheetWnd::GetColumnCount() const {
    return static_cast<int32_t>(m_columns.size());
}

CColumnSlot* CQuoteSheetWnd::GetColumnSlot(int32_t column) const {
    return column >= 0 && column < GetColumnCount() ? m_columns[static_cast<size_t>(column)].get()
                                                    : nullptr;
}

bool CQuoteSheetWnd::IsColumnHidden(int32_t column) const {
    const CColumnSlot* slot = GetColumnSlot(column);
    return slot != nullptr && slot->GetFlag() != 0;
}

void CQuoteSheetWnd::SetSymbols(const std::vector<std::string>& symbols) {
    for (size_t i = 0; i < symbols.size(); ++i)
        SetRowSymbol(symbols[i].c_str(), static_cast<int32_t>(i));
}

void CQuoteSheetWnd::GetSymbols(std::vector<std::string>& symbols) const {
    std::lock_guard guard(m_lock);
    for (const RowPtr& row : m_rows) {
        if (!row->GetSymbol().empty()) symbols.push_back(row->GetSymbol());
    }
}

double CQuoteSheetWnd::GetColumnValueByIndex(int32_t row, int32_t column) const {
    std::lock_guard guard(m_lock);
    const CQuoteItem* item = GetRowItem(row);
    const CColumnSlot* slot = GetColumnSlot(column);
    double value = kNoValue;
    if (item == nullptr || slot == nullptr || slot->GetColumn() == nullptr) return kNoValue;
    return slot->GetColumn()->GetValue(*item, value) ? value : kNoValue;
}

double CQuoteSheetWnd::GetColumnValueByTitle(int32_t row, const std::string& title) const {
    std::lock_guard guard(m_lock);
    for (int32_t column = 0; column < GetColumnCount(); ++column) {
        const CQuoteColumn* found = m_columns[static_cast<size_t>(column)]->GetColumn();
        if (found != nullptr && found->GetTitle() == title)
            return GetColumnValueByIndex(row, column);
    }
    return kNoValue;
}

void CQuoteSheetWnd::DrawToDC(DeviceContext& dc) {
    const int32_t level = dc.SaveDC();
    dc.IntersectClipRect(GetClientRect());
    Draw(dc);
    dc.RestoreDC(level);
}
