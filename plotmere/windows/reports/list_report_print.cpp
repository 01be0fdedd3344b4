// The report on paper: half-inch margins, the columns in bands as wide as
// the printable width, each band's rows in pages as tall as it, the
// caption, headings and titles on every page and the footer line below.
#include <algorithm>
#include <cstdio>

#include "platform/ui/gdi/draw_text.h"
#include "platform/ui/gdi/image_context.h"
#include "platform/ui/print/print_dialog.h"
#include "platform/ui/print/start_print_document.h"
#include "plotmere/core/format/footer_notice.h"
#include "plotmere/windows/reports/list_report_wnd.h"
#include "plotmere/windows/reports/report_table_drawing.h"

using namespace platform::ui;

namespace {

// PrintPages prints the whole report, so the dialog offers neither a selection nor a page range.
constexpr uint32_t kPrintFlags =
    kPdNoSelection | kPdNoPageNums | kPdUseDevModeCopiesAndCollate | kPdHidePrintToFile;
constexpr int32_t kPrintPoints = 8;

// Where things go on a page, in device pixels.
struct Paper {
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t lineHeight = 1;
    int32_t descent = 0;
    int32_t indent = 0;
    int32_t titlesHeight = 0;

    int32_t Right() const { return left + width; }
    int32_t TitlesTop() const { return top + 2 * lineHeight; }
    int32_t RowsTop() const { return TitlesTop() + titlesHeight; }
    int32_t FooterTop() const { return top + height - lineHeight; }
    // At least one row a page, however tall the titles.
    int32_t RowsPerPage() const {
        // The three lines taken off are the caption, the headings and the footer. A height of 3000
        // with lines of 50 and titles of 100 leaves (3000 - 150 - 100) / 50 = 55 rows.
        return std::max(1, (height - 3 * lineHeight - titlesHeight) / lineHeight);
    }
};

struct Page {
    // Points into the bands list of PrintPages, which must not grow once pages refer to it.
    const std::vector<ReportColumnSpan>* band = nullptr;
    size_t firstRow = 0;
    size_t endRow = 0;
};

}  // namespace

bool CListReportWnd::Print() {
    if (!m_copy) return false;
    PrintJob job = GetPrintDialogService().DoPrintDialog(kPrintFlags);
    if (!job.printer) return false;
    if (!StartPrintDocument(*job.printer, m_copy->caption)) return false;
    const int32_t pages = PrintPages(*job.printer, job.copies, job.collate, 0, true);
    // EndDoc stands first in the condition so that a started document is ended even when no page
    // was completed.
    return job.printer->EndDoc() > 0 && pages > 0;
}

// Lays out the report and prints it into a document the caller has started and will end. Returns
// pageCounter advanced by the report's pages, or unchanged on failure, so the result can be passed
// on to number a following report in the same document.
int32_t CListReportWnd::PrintPages(PrintTarget& printer, int32_t copies, bool collate,
                                   int32_t pageCounter, bool pageNumbers) {
    if (!m_copy) return pageCounter;
    const CListModel& model = *m_copy;
    LogFont font = m_font;
    // Points to pixels at 72 points an inch: 600 pixels an inch gives -66. The negative sign asks
    // for a character height rather than a cell height.
    font.height = -kPrintPoints * printer.GetDeviceCaps(kLogPixelsY) / 72;
    // Text is measured on a tiny image with the printer's font size, so the layout is settled
    // before the first page starts.
    ImageContext measure(1, 1);
    measure.SelectFont(font);
    const TextMetrics metrics = measure.GetTextMetrics();

    Paper paper;
    const int32_t px = printer.GetDeviceCaps(kLogPixelsX);
    const int32_t py = printer.GetDeviceCaps(kLogPixelsY);
    // Device coordinates begin at the printable area, not at the paper's edge, so the unprintable
    // offset comes off the half inch: 300 - 100 = 200 at 600 pixels an inch.
    paper.left = px / 2 - printer.GetDeviceCaps(kPhysicalOffsetX);
    paper.top = py / 2 - printer.GetDeviceCaps(kPhysicalOffsetY);
    // A full inch comes off, half for each side: 5100 - 600 = 4500.
    paper.width = printer.GetDeviceCaps(kPhysicalWidth) - px;
    paper.height = printer.GetDeviceCaps(kPhysicalHeight) - py;
    // At least 1, because RowsPerPage divides by it.
    paper.lineHeight = std::max(1, metrics.height + 2 * metrics.descent);
    paper.descent = metrics.descent;
    paper.indent = std::max(1, metrics.aveCharWidth / 2);

    // Column widths: the widest data cell or the wrapped title, and a
    // character more. A column that passes the right margin starts a band;
    // every band holds one column at least, cut at the margin if need be.
    std::vector<std::vector<ReportColumnSpan>> bands(1);
    int32_t x = paper.left;
    int32_t tallestTitle = metrics.height;
    for (size_t i = 0; i < model.GetColumnCount(); ++i) {
        int32_t width = 0;
        for (const CListRow& row : model.Rows()) {
            // Break rows and rows with too few cells have no text in this column to measure.
            if (!row.IsBreak() && i < row.cells.size())
                width = std::max(width, measure.GetTextExtent(row.cells[i]).cx);
        }
        Rect title{0, 0, std::max(width, metrics.aveCharWidth), 0};
        // Calculation mode draws nothing; it writes the size of the wrapped title into the
        // rectangle.
        DrawText(measure, model.GetColumn(i).title, title,
                 kDtCenter | kDtWordBreak | kDtCalcRect | kDtNoPrefix);
        tallestTitle = std::max(tallestTitle, title.Height());
        width = std::max(width, title.Width()) + metrics.aveCharWidth;
        // A column ending exactly at the margin still fits. With the margin at 4700, one of width
        // 300 starting at 4500 would end at 4800 and opens a new band.
        if (!bands.back().empty() && x + width > paper.Right()) {
            bands.emplace_back();
            x = paper.left;
        }
        bands.back().push_back({i, x, std::min(x + width, std::max(paper.Right(), x + 1))});
        // Advances by the full width even if the span was cut, so the column after a cut one
        // starts a new band.
        x += width;
    }
    // One height for all bands, taken from the tallest title, gives every page the same room for
    // rows.
    paper.titlesHeight = tallestTitle + 2 * paper.descent;

    std::vector<Page> pages;
    const auto perPage = static_cast<size_t>(paper.RowsPerPage());
    for (const auto& band : bands) {
        size_t first = 0;
        // The body runs once even with no rows, so such a report still gets a page with its
        // titles. For 120 rows at 55 a page the pages are 0 to 55, 55 to 110 and 110 to 120,
        // repeated for each band.
        do {
            const size_t end = std::min(model.GetRowCount(), first + perPage);
            pages.push_back({&band, first, end});
            first = end;
        } while (first < model.GetRowCount());
    }

    std::string footer;
    FormatFooterNotice(footer);
    const auto printPage = [&](const Page& page, int32_t number) {
        if (printer.StartPage() <= 0) return false;
        DeviceContext& dc = printer.Dc();
        // The drawing state is set for each page, so nothing depends on what the page before left
        // behind.
        dc.SelectFont(font);
        dc.SetBkMode(kTransparent);
        dc.SetTextColor(0x000000);
        const uint32_t single = kDtSingleLine | kDtNoPrefix;
        const auto line = [&](int32_t top, int32_t left, int32_t right) {
            return Rect{left, top, right, top + paper.lineHeight};
        };
        Rect caption = line(paper.top, paper.left, paper.Right());
        DrawText(dc, model.caption, caption, kDtCenter | single);
        Rect title = line(paper.top + paper.lineHeight, paper.left, paper.Right());
        DrawText(dc, model.title, title, kDtCenter | single);
        Rect left = line(paper.top + paper.lineHeight, paper.left, paper.left + paper.width / 3);
        DrawText(dc, model.leftHeading, left, kDtLeft | single);
        Rect right = line(paper.top + paper.lineHeight, paper.Right() - paper.width / 3,
                          paper.Right());
        DrawText(dc, model.rightHeading, right, kDtRight | single);

        const std::vector<ReportColumnSpan>& band = *page.band;
        const int32_t bandRight = band.empty() ? paper.left : band.back().right;
        DrawReportTitles(dc, model, band, paper.TitlesTop(), paper.RowsTop(), paper.indent);
        const ReportRowMetrics rowMetrics{paper.lineHeight, paper.descent, paper.indent};
        int32_t top = paper.RowsTop();
        for (size_t row = page.firstRow; row < page.endRow; ++row) {
            // The background follows the row's number in the report, not its place on the page, so
            // a row looks the same in every band.
            DrawReportRow(dc, model, row, band, top, bandRight, rowMetrics, ReportRowBack(row));
            top += paper.lineHeight;
        }
        dc.SelectPen(Pen{kPsSolid, 1, kGrid});
        // Includes top itself, which closes the last row: three rows of 50 from 400 get lines at
        // 400, 450, 500 and 550.
        for (int32_t y = paper.RowsTop(); y <= top; y += paper.lineHeight) {
            dc.MoveTo(paper.left, y);
            dc.LineTo(bandRight, y);
        }
        if (!band.empty()) {
            // Only the first column needs a left edge; the others share the right edge of their
            // neighbour.
            dc.MoveTo(band.front().left, paper.TitlesTop());
            dc.LineTo(band.front().left, top);
        }
        for (const ReportColumnSpan& span : band) {
            dc.MoveTo(span.right, paper.TitlesTop());
            dc.LineTo(span.right, top);
        }

        // Set again so the footer is black whatever colour the rows used.
        dc.SetTextColor(0x000000);
        Rect footerLine = line(paper.FooterTop(), paper.left, paper.Right());
        DrawText(dc, footer, footerLine, kDtLeft | single);
        if (pageNumbers) {
            char text[32];
            std::snprintf(text, sizeof text, "Page %d", number);
            Rect numberLine = line(paper.FooterTop(), paper.left, paper.Right());
            DrawText(dc, text, numberLine, kDtCenter | single);
        }
        return printer.EndPage() > 0;
    };

    // Uncollated copies repeat each page in place; collated ones (and a
    // single copy) the whole run. The numbers count pages, not copies.
    copies = std::max(1, copies);
    // Three copies of two pages come out as 1 1 1 2 2 2 page by page, and as 1 2 1 2 1 2 when
    // collated.
    const bool pageByPage = copies > 1 && !collate;
    for (int32_t run = 0; run < (pageByPage ? 1 : copies); ++run) {
        for (size_t i = 0; i < pages.size(); ++i) {
            const int32_t number = pageCounter + static_cast<int32_t>(i) + 1;
            for (int32_t copy = 0; copy < (pageByPage ? copies : 1); ++copy) {
                // A page that fails ends the whole job, and the counter goes back unchanged even
                // if earlier pages came out.
                if (!printPage(pages[i], number)) return pageCounter;
            }
        }
    }
    return pageCounter + static_cast<int32_t>(pages.size());
}
