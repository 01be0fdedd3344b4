/*
 * Shows a chart's report values as a grid and keeps the window exactly as large as that grid.
 * Layout and Draw each build a fresh table from the chart record and share only the column widths,
 * which Layout measures and Draw places cells by. Layout therefore has to run after the report
 * table changes and before the window is painted. Mouse input either drags the window, with the
 * capture marking a drag in progress, or asks the parent for the study list.
 */
#include "plotmere/charts/data_window/data_window.h"

#include <algorithm>

#include "platform/ui/gdi/gui_application.h"
#include "platform/ui/gdi/image_context.h"
#include "platform/ui/window/window_input.h"
#include "plotmere/core/messages/program_messages.h"
#include "plotmere/core_ui/chart_data/chart_data.h"

using namespace platform::ui;

namespace {

// The table's height: every row L pixels and a line under it, the frame's
// top line above the first.
int32_t TableHeight(const DataWindowTable& table, int32_t lineHeight) {
    // With 3 rows and a line height of 14 this is 15 * 3 + 1 = 46.
    return (lineHeight + 1) * static_cast<int32_t>(table.rows.size()) + 1;
}

}  // namespace

CDataWindow::CDataWindow(CChartData* chart) : m_chart(chart) {}

CDataWindow::~CDataWindow() {
    // Done here, while this class's overrides can still be reached by virtual calls made during
    // the teardown.
    DestroyWindow();
}

void CDataWindow::ResetWidths() {
    m_widths.fill(0);
}

void CDataWindow::Layout() {
    EnsureGuiApplication();
    ImageContext screen(1, 1);
    Layout(screen);
}

void CDataWindow::Layout(DeviceContext& dc) {
    const DataWindowTable table = MakeDataWindowTable(*m_chart);
    const LogFont oldFont = dc.SelectFont(m_chart->GetFont());
    const int32_t margins = 2 * m_chart->spaceWidth;
    for (const auto& row : table.rows) {
        for (int32_t c = 0; c < table.columns; ++c) {
            const std::string& text = row[static_cast<size_t>(c)].text;
            int32_t& width = m_widths[static_cast<size_t>(c)];
            // Keeping the larger width stops the window from shrinking and growing as the values
            // change from bar to bar.
            width = std::max(width, dc.GetTextExtent(text).cx + margins);
        }
    }
    dc.SelectFont(oldFont);

    // Each column is followed by a line, the first preceded by the frame.
    int32_t width = 1;
    // Only columns in use count: widths 40 and 60 give 1 + 41 + 61 = 103, whatever the comparison
    // columns still hold.
    for (int32_t c = 0; c < table.columns; ++c) width += m_widths[static_cast<size_t>(c)] + 1;
    const int32_t height = TableHeight(table, m_chart->lineHeight);
    const Rect client = GetClientRect();
    if (client.Width() != width || client.Height() != height) {
        const Rect outer = GetWindowRectInParent();
        // Adding the difference of the client sizes to the outer rectangle leaves room for any
        // border and keeps the top left corner in place.
        MoveWindow({outer.left, outer.top, outer.right + width - client.Width(),
                    outer.bottom + height - client.Height()});
    }
    Invalidate();
    UpdateWindow();
}

void CDataWindow::Draw(DeviceContext& dc) {
    const Rect client = GetClientRect();
    const ThemeColors& colors = m_chart->colors;
    const COLORREF background = colors[DataWindowTable::kBackground];
    const COLORREF text = colors[DataWindowTable::kText];
    const DataWindowTable table = MakeDataWindowTable(*m_chart);
    const int32_t level = dc.SaveDC();
    dc.FillSolidRect(client, background);
    dc.SelectPen({kPsSolid, 1, text});
    // The closing Rectangle would otherwise fill its inside and cover the cells.
    dc.SelectBrush(Brush::Hollow());

    // Tests the report rows, not rows.size(), because the table has a date row even when nothing
    // was reported.
    if (table.reportRows > 0) {
        const int32_t lineHeight = m_chart->lineHeight;
        dc.SelectFont(m_chart->GetFont());
        dc.SetBkMode(kOpaque);
        dc.SetBkColor(background);
        dc.SetTextAlign(kTaLeft | kTaTop);
        int32_t top = 1;
        for (const auto& row : table.rows) {
            int32_t left = 1;
            for (int32_t c = 0; c < table.columns; ++c) {
                const DataWindowCell& cell = row[static_cast<size_t>(c)];
                const int32_t width = m_widths[static_cast<size_t>(c)];
                dc.SetTextColor(cell.color);
                // The opaque rectangle paints the whole cell, and clipping cuts a text that has
                // outgrown its column since the last Layout.
                dc.ExtTextOut(left + m_chart->spaceWidth, top, kEtoOpaque | kEtoClipped,
                              Rect{left, top, left + width, top + lineHeight}, cell.text);
                left += width + 1;
            }
            dc.MoveTo(1, top + lineHeight);
            dc.LineTo(client.right - 1, top + lineHeight);
            top += lineHeight + 1;
        }
        int32_t x = 0;
        // Stops before the last column, whose right line is the frame. With a first width of 40
        // the line falls on x 41 and the next cell starts at 42.
        for (int32_t c = 0; c + 1 < table.columns; ++c) {
            x += m_widths[static_cast<size_t>(c)] + 1;
            dc.MoveTo(x, 1);
            dc.LineTo(x, client.bottom - 1);
        }
    }
    dc.Rectangle(client.left, client.top, client.right, client.bottom);
    dc.RestoreDC(level);
}

void CDataWindow::OnMove(Point) {
    moved = 1;
}

void CDataWindow::OnNcRButtonUp(Point) {
    NotifyStudyList();
}

// The window has no frame to be dragged or clicked by, so its body stands in
// for one.
void CDataWindow::OnMouse(uint32_t message, uint32_t, Point point) {
    // Asking for the capture instead of keeping a flag means that a drag also ends when the
    // capture is lost.
    const bool dragging = GetCapture() == GetHandle();
    switch (message) {
        case kWmLButtonDown:
            m_dragFrom = point;
            SetCapture(*this);
            break;
        case kWmMouseMove:
            if (dragging) DragBy(point.x - m_dragFrom.x, point.y - m_dragFrom.y);
            break;
        case kWmLButtonUp:
            if (dragging) ReleaseCapture();
            break;
        case kWmRButtonUp:
            NotifyStudyList();
            break;
        default:
            break;
    }
}

void CDataWindow::NotifyStudyList() {
    if (Window* parent = GetParent()) parent->SendMessage(kWmChartNotify, kNotifyStudyList, 0);
}

// The press point stays under the mouse: once the window has moved by the
// offset, the mouse is over that point again.
void CDataWindow::DragBy(int32_t dx, int32_t dy) {
    const Rect r = GetWindowRectInParent();
    int32_t left = r.left + dx;
    int32_t top = r.top + dy;
    if (const Window* parent = GetParent()) {
        const Rect area = parent->GetClientRect();
        // The inner max keeps the upper bound from dropping below the lower one, which std::clamp
        // requires. A window 250 wide in an area from 0 to 200 gets the bounds 0 and 0 and stays
        // at the left edge.
        left = std::clamp(left, area.left, std::max(area.left, area.right - r.Width()));
        top = std::clamp(top, area.top, std::max(area.top, area.bottom - r.Height()));
    }
    // A drag held back by the parent's edge causes no move, so it does not set the moved flag
    // either.
    if (left == r.left && top == r.top) return;
    MoveWindow({left, top, left + r.Width(), top + r.Height()});
}
