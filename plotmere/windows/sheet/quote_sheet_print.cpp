// The sheet on paper: the columns in bands as wide as the page, each band's
// rows in pages as tall as the page, every cell drawn by the screen's rules
// at the printer's resolution.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/ui/gdi/draw_text.h"
#include "platform/ui/gdi/frame_control.h"
#include "platform/ui/gdi/system_colors.h"
#include "platform/ui/print/print_dialog.h"
#include "platform/ui/print/start_print_document.h"
#include "plotmere/core/format/footer_notice.h"
#include "plotmere/windows/quotes/column_slot.h"
#include "plotmere/windows/quotes/quote_column.h"
#include "plotmere/windows/quotes/quote_item.h"
#include "plotmere/windows/sheet/quote_sheet_wnd.h"

using namespace platform::ui;

namespace {

constexpr uint32_t kPrintFlags =
    kPdNoSelection | kPdNoPageNums | kPdUseDevModeCopiesAndCollate | kPdHidePrintToFile;
// The window stand-in draws at the window system's standard screen
// resolution: a window's pixel is a pixel of a 96-dpi screen.
constexpr int32_t kScreenDpi = 96;

// Widths and heights come from layout files: a scaled one is held to a
// quarter of the int range, so sums of a few never overflow.
int32_t Scale(int32_t value, double factor) {
    constexpr double kLargest = std::numeric_limits<int32_t>::max() / 4;
    return static_cast<int32_t>(std::lround(std::clamp(value * factor, -kLargest, kLargest)));
}

// Where things go on the printer's pages, in device pixels: half an inch of
// margin left and top, the printable width, the scale from the screen, the
// scaled row and header heights, and the line the rows must end above
// (where the page number and footer go).
struct PaperLayout {
    int32_t x0 = 0;
    int32_t y0 = 0;
    int32_t width = 0;
    double sx = 1;
    double sy = 1;
    int32_t rowHeight = 1;
    int32_t headerHeight = 0;
    int32_t yLimit = 0;

    int32_t HeaderTop() const { return y0 + rowHeight; }
    int32_t RowsTop() const { return HeaderTop() + headerHeight; }
    // Rows whose band ends above yLimit; one at least, cut by the page.
    int32_t RowsPerPage() const { return std::max(1, (yLimit - RowsTop()) / rowHeight); }
};

PaperLayout PaperLayoutOf(const PrintTarget& printer, int32_t rowHeight, int32_t headerHeight) {
    PaperLayout paper;
    const int32_t px = printer.GetDeviceCaps(kLogPixelsX);
    const int32_t py = printer.GetDeviceCaps(kLogPixelsY);
    paper.x0 = px / 2 - printer.GetDeviceCaps(kPhysicalOffsetX);
    paper.y0 = py / 2 - printer.GetDeviceCaps(kPhysicalOffsetY);
    paper.width = printer.GetDeviceCaps(kPhysicalWidth) - px;
    paper.sx = static_cast<double>(px) / kScreenDpi;
    paper.sy = static_cast<double>(py) / kScreenDpi;
    paper.rowHeight = std::max(1, Scale(rowHeight, paper.sy));
    paper.headerHeight = Scale(headerHeight, paper.sy);
    paper.yLimit = printer.GetDeviceCaps(kPhysicalHeight) + paper.y0 - py - 2 * paper.rowHeight;
    return paper;
}

void PrintedRule(DeviceContext& dc, int32_t left, int32_t right, int32_t y) {
    dc.MoveTo(left, y);
    dc.LineTo(right, y);
}

}  // namespace

// One printed page: the columns of its band (slot and edges on paper), its
// rows and its number, with what every page shows.
struct CQuoteSheetWnd::PaperPage {
    const PaperLayout* paper = nullptr;
    std::vector<CQuoteSheetLayout::Column> columns;
    int32_t firstRow = 0;
    int32_t endRow = 0;
    int32_t number = 1;
};

void CQuoteSheetWnd::PrintSheet() {
    PrintJob job = GetPrintDialogService().DoPrintDialog(kPrintFlags);
    if (job.printer) Print(job);
}

bool CQuoteSheetWnd::Print(PrintJob& job) {
    if (!job.printer) return false;
    PrintTarget& printer = *job.printer;
    const std::string title = ShownTitle();
    if (!StartPrintDocument(printer, title)) return false;
    const PaperLayout paper = PaperLayoutOf(printer, m_rowHeight, m_headerHeight);

    // Bands of the shown columns from left to right, each as many as end
    // within the width, and at least one (cut at the page's edge).
    std::vector<std::vector<CQuoteSheetLayout::Column>> bands;
    for (int32_t slot = 0; slot < GetColumnCount();) {
        std::vector<CQuoteSheetLayout::Column> band;
        int32_t x = paper.x0;
        for (; slot < GetColumnCount(); ++slot) {
            if (IsColumnHidden(slot)) continue;
            const int32_t width = Scale(
                std::clamp(GetColumnSlot(slot)->GetWidth(), 0, CQuoteSheetLayout::kMaxColumnWidth),
                paper.sx);
            if (!band.empty() && x + width > paper.x0 + paper.width) break;
            band.push_back({slot, x, x + width});
            x += width;
        }
        if (!band.empty()) bands.push_back(std::move(band));
    }
    if (bands.empty()) bands.emplace_back();

    std::vector<PaperPage> pages;
    const int32_t perPage = paper.RowsPerPage();
    for (const auto& band : bands) {
        int32_t first = 0;
        do {
            const int32_t end = std::min(GetRowCount(), first + perPage);
            pages.push_back({&paper, band, first, end, static_cast<int32_t>(pages.size()) + 1});
            first = end;
        } while (first < GetRowCount());
    }

    LogFont font = m_font;
    font.height = Scale(font.height, paper.sy);
    std::string footer;
    FormatFooterNotice(footer);
    const auto printPage = [&](const PaperPage& page) {
        if (printer.StartPage() <= 0) return false;
        DeviceContext& dc = printer.Dc();
        dc.SelectFont(font);
        dc.SelectPen(Pen{kPsSolid, 1, m_colors.grid});
        PrintPage(dc, page, title, footer);
        return printer.EndPage() > 0;
    };

    // Uncollated copies repeat each page; collated ones the whole run.
    const int32_t copies = std::max(1, job.copies);
    const bool pageByPage = copies > 1 && !job.collate;
    bool printed = true;
    for (int32_t run = 0; printed && run < (pageByPage ? 1 : copies); ++run) {
        for (size_t i = 0; printed && i < pages.size(); ++i) {
            for (int32_t copy = 0; printed && copy < (pageByPage ? copies : 1); ++copy)
                printed = printPage(pages[i]);
        }
    }
    return printer.EndDoc() > 0 && printed;
}

void CQuoteSheetWnd::PrintPage(DeviceContext& dc, const PaperPage& page, const std::string& title,
                               const std::string& footer) {
    const PaperLayout& paper = *page.paper;
    dc.SetBkMode(kTransparent);
    dc.SetTextColor(m_colors.text);
    dc.SetTextAlign(kTaLeft | kTaTop);
    dc.TextOut(paper.x0, paper.y0, title);

    const int32_t right = page.columns.empty() ? paper.x0 : page.columns.back().right;
    const int32_t top = paper.HeaderTop();
    const int32_t rowsTop = paper.RowsTop();
    const int32_t rowsBottom = rowsTop + (page.endRow - page.firstRow) * paper.rowHeight;
    const int32_t inset = Scale(2, paper.sx);
    const int32_t level = dc.SaveDC();
    // A column wider than the page, or a row taller than it, is cut there.
    dc.IntersectClipRect({paper.x0, top, paper.x0 + paper.width, std::max(paper.yLimit, top)});
    dc.SetTextColor(GetSysColor(kColorBtnText));
    for (const CQuoteSheetLayout::Column& column : page.columns) {
        const Rect cell{column.left, top, column.right, rowsTop};
        DrawFrameControl(dc, cell, kDfcButton, kDfcsButtonPush);
        if (const CQuoteColumn* shown = GetColumnSlot(column.slot)->GetColumn()) {
            Rect text{cell.left + inset, cell.top + inset, cell.right - inset, cell.bottom - inset};
            DrawText(dc, shown->GetTitle(), text, kDtCenter | kDtWordBreak);
        }
    }
    const int32_t space = Scale(m_spaceWidth, paper.sx);
    dc.SetBkMode(kOpaque);
    for (int32_t row = page.firstRow; row < page.endRow; ++row) {
        const int32_t rowTop = rowsTop + (row - page.firstRow) * paper.rowHeight;
        {
            std::lock_guard guard(GetLock());
            CQuoteItem* item = GetRowItem(row);
            if (item == nullptr) break;
            const feed::QuoteLock quoteLock(item->GetQuoteHandle());
            for (const CQuoteSheetLayout::Column& column : page.columns) {
                const Rect cell{column.left, rowTop, column.right - 1,
                                rowTop + paper.rowHeight - 1};
                DrawCell(dc, cell, column.slot, *item, RowBack(row), space);
            }
        }
        PrintedRule(dc, paper.x0, right, rowTop + paper.rowHeight - 1);
    }
    for (const CQuoteSheetLayout::Column& column : page.columns) {
        dc.MoveTo(column.right - 1, top);
        dc.LineTo(column.right - 1, rowsBottom);
    }
    dc.RestoreDC(level);

    dc.SetBkMode(kTransparent);
    dc.SetTextColor(m_colors.text);
    char number[32];
    std::snprintf(number, sizeof number, "Page %d", page.number);
    dc.SetTextAlign(kTaCenter | kTaTop);
    dc.TextOut(paper.x0 + paper.width / 2, paper.yLimit, number);
    dc.SetTextAlign(kTaRight | kTaTop);
    dc.TextOut(paper.x0 + paper.width, paper.yLimit, footer);
    dc.SetTextAlign(kTaLeft | kTaTop);
}
