// The report on screen: caption and headings, the column titles, the rows
// from the first visible one, the grid and the corner's menu button.
#include <algorithm>

#include "platform/ui/gdi/draw_text.h"
#include "platform/ui/gdi/frame_control.h"
#include "platform/ui/gdi/system_colors.h"
#include "plotmere/windows/reports/list_report_wnd.h"
#include "plotmere/windows/reports/report_table_drawing.h"

using namespace platform::ui;

namespace {

// The columns from the first visible one that start inside the window.
std::vector<ReportColumnSpan> VisibleColumns(const CListModel& model, int32_t first,
                                             int32_t right) {
    // The stored left positions are used with no scroll offset taken off, so they must already
    // suit the given first column, and they must ascend for the early stop to be right. With right
    // at 300 and columns of width 120 starting at 0, 120 and 280, all three are returned, the last
    // reaching past the window to 400.
    std::vector<ReportColumnSpan> spans;
    const auto& columns = model.Columns();
    for (size_t i = static_cast<size_t>(std::max(0, first)); i < columns.size(); ++i) {
        if (columns[i].left >= right) break;
        spans.push_back({i, columns[i].left, columns[i].left + columns[i].width});
    }
    return spans;
}

}  // namespace

// Paints the header, the rows and then the white space around them; the grid lines and the menu
// button follow because they lie on top of those fills.
void CListReportWnd::Draw(DeviceContext& dc) {
    const Rect client = GetClientRect();
    dc.SelectFont(m_font);
    if (!m_copy) {
        dc.FillSolidRect({client.left, client.top, client.right, m_headerHeight}, 0xFFFFFF);
        dc.FillSolidRect({client.left, m_headerHeight, client.right, client.bottom},
                         GetSysColor(kColorGrayText));
        DrawMenuButton(dc);
        return;
    }
    DrawHeader(dc, client);
    const std::vector<ReportColumnSpan> spans =
        VisibleColumns(*m_copy, m_firstColumn, client.right);
    // With no column in view the table ends at 0, so the fill to its right covers the whole width.
    const int32_t tableRight = spans.empty() ? 0 : spans.back().right;
    int32_t top = m_headerHeight;
    const auto rows = static_cast<int32_t>(m_copy->GetRowCount());
    // A row that only starts inside the window is drawn too, so top may end below the client area.
    // With a header of 60, rows of 20 and a bottom of 110, rows start at 60, 80 and 100 and top
    // ends at 120.
    for (int32_t row = m_firstRow; row < rows && top < client.bottom; ++row) {
        DrawRow(dc, spans, row, top, tableRight);
        top += m_rowHeight;
    }
    if (top < client.bottom)
        dc.FillSolidRect({client.left, top, client.right, client.bottom}, 0xFFFFFF);
    // Reaches down only to top, as the strip below the rows has its own fill.
    if (tableRight < client.right)
        dc.FillSolidRect({tableRight, m_headerHeight, client.right, top}, 0xFFFFFF);

    dc.SelectPen(Pen{kPsSolid, 1, kGrid});
    for (const ReportColumnSpan& span : spans) {
        // A span's right is the first pixel after the column, so the line takes the column's own
        // last pixel.
        dc.MoveTo(span.right - 1, m_headerHeight);
        dc.LineTo(span.right - 1, top);
    }
    // Lines run along the last pixel row of each table row: 79, 99 and 119 for a header of 60 and
    // rows of 20.
    for (int32_t y = m_headerHeight + m_rowHeight - 1; y < top; y += m_rowHeight) {
        dc.MoveTo(0, y);
        dc.LineTo(tableRight, y);
    }
    DrawMenuButton(dc);
}

void CListReportWnd::DrawHeader(DeviceContext& dc, const Rect& client) {
    dc.FillSolidRect({client.left, client.top, client.right, m_headerHeight}, 0xFFFFFF);
    dc.SetBkMode(kTransparent);
    dc.SetTextColor(0x000000);
    const auto line = [&](int32_t index, int32_t left, int32_t right) {
        const int32_t top = index * m_rowHeight + m_textOffset;
        return Rect{left, top, right, top + m_rowHeight};
    };
    const uint32_t single = kDtSingleLine | kDtNoPrefix;
    // Starts to the right of the menu button, which would otherwise hide the start of a long
    // caption.
    Rect caption = line(0, kMenuButtonSize, client.right);
    DrawText(dc, m_copy->caption, caption, kDtCenter | single);
    Rect title = line(1, 0, client.right);
    DrawText(dc, m_copy->title, title, kDtCenter | single);
    // The side headings share the title's line, each limited to an outer third: 300 pixels either
    // side in a window 900 wide. The transparent background keeps their boxes from wiping out the
    // title.
    const int32_t third = client.Width() / 3;
    Rect left = line(1, m_textIndent, third);
    DrawText(dc, m_copy->leftHeading, left, kDtLeft | single);
    Rect right = line(1, client.right - third, client.right - m_textIndent);
    DrawText(dc, m_copy->rightHeading, right, kDtRight | single);

    const std::vector<ReportColumnSpan> spans =
        VisibleColumns(*m_copy, m_firstColumn, client.right);
    // The column titles take the bottom m_headerTextHeight pixels of the header.
    DrawReportTitles(dc, *m_copy, spans, m_headerHeight - m_headerTextHeight, m_headerHeight,
                     m_textIndent);
    for (const ReportColumnSpan& span : spans) {
        // Compared as a signed number, so a negative hovered index matches no column.
        if (static_cast<int32_t>(span.column) == m_hoveredColumn)
            dc.FillSolidRect({span.left, m_headerHeight - 2, span.right, m_headerHeight},
                             kHoverBar);
    }
}

void CListReportWnd::DrawRow(DeviceContext& dc, const std::vector<ReportColumnSpan>& spans,
                             int32_t row, int32_t top, int32_t right) {
    // The selection colour replaces the row's usual background.
    const COLORREF back = row == m_selectedRow ? kSelectedBack
                                               : ReportRowBack(static_cast<size_t>(row));
    DrawReportRow(dc, *m_copy, static_cast<size_t>(row), spans, top, right,
                  {m_rowHeight, m_textOffset, m_textIndent}, back);
}

// A push button with three short bars: the general menu.
void CListReportWnd::DrawMenuButton(DeviceContext& dc) {
    const Rect box{0, 0, kMenuButtonSize, kMenuButtonSize};
    DrawFrameControl(dc, box, kDfcButton, kDfcsButtonPush);
    // Bars start at y 5, 8 and 11, each 8 pixels wide and 2 high, which leaves a gap of one pixel.
    for (int32_t y = 5; y <= 11; y += 3) dc.FillSolidRect({4, y, 12, y + 2}, 0x000000);
}
