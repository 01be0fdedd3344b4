/*
 * Paints small previews of line, slope line and box styles from the style records the buttons
 * point to. Coordinates are worked out from the item rectangle, so a preview follows the size of
 * its control. A button without a style paints nothing, and Edit hands the button itself to the
 * editing function for its kind.
 */
#include "plotmere/dialogs/controls/sample_buttons.h"

#include "plotmere/core_ui/styles/box_style.h"
#include "plotmere/core_ui/styles/chart_pen.h"
#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/core_ui/styles/slope_line_style.h"
#include "plotmere/dialogs/style/style_button_editing.h"

using platform::ui::COLORREF;
using platform::ui::DeviceContext;
using platform::ui::Rect;

namespace {

// Puts the previous pen back after drawing, so the context leaves with the pen it came with.
void Line(DeviceContext& dc, const platform::ui::Pen& pen, int32_t x1, int32_t y1, int32_t x2,
          int32_t y2) {
    const platform::ui::Pen old = dc.SelectPen(pen);
    dc.MoveTo(x1, y1);
    dc.LineTo(x2, y2);
    dc.SelectPen(old);
}

void Marker(DeviceContext& dc, MarkerProc marker, int32_t x, int32_t y, int32_t size,
            COLORREF color) {
    // A style may yield no marker procedure, in which case the line stands alone.
    if (marker != nullptr) marker(dc, x, y, size, color);
}

}  // namespace

void CLineSampleButton::DrawItem(DeviceContext& dc, const Rect& r) const {
    if (m_style == nullptr) return;
    const int32_t w = r.Width();
    const int32_t h = r.Height();
    Line(dc, MakeChartPen(m_style->m_penStyle, m_style->m_penWidth, m_style->m_penColor), r.left,
         r.top + h / 2, r.left + w, r.top + h / 2);
    Marker(dc, m_style->GetMarkerProc(), r.left + w / 2, r.top + h / 2, m_style->m_markerSize,
           m_style->m_markerColor);
}

int32_t CLineSampleButton::Edit() {
    return EditLineStyle(*this);
}

// The two lines meet at the top centre, with a marker halfway along each. In a 40 by 20 rectangle
// at the origin they run from (0, 20) to (20, 0) and on to (40, 20), with markers at (10, 10) and
// (30, 10).
void CSlopeLineSampleButton::DrawItem(DeviceContext& dc, const Rect& r) const {
    if (m_style == nullptr) return;
    const int32_t w = r.Width();
    const int32_t h = r.Height();
    const CSlopeLineStyle& s = *m_style;
    Line(dc, MakeChartPen(s.m_penStyle, s.m_width, s.m_risingColor), r.left, r.top + h,
         r.left + w / 2, r.top);
    Line(dc, MakeChartPen(s.m_penStyle, s.m_width, s.m_fallingColor), r.left + w / 2, r.top,
         r.left + w, r.top + h);
    Marker(dc, s.GetMarkerProc(), r.left + w / 4, r.top + h / 2, s.m_markerSize,
           s.m_risingMarkerColor);
    Marker(dc, s.GetMarkerProc(), r.left + w / 2 + w / 4, r.top + h / 2, s.m_markerSize,
           s.m_fallingMarkerColor);
}

int32_t CSlopeLineSampleButton::Edit() {
    return EditSlopeLineStyle(*this);
}

void CBoxSampleButton::DrawItem(DeviceContext& dc, const Rect& r) const {
    if (m_style == nullptr) return;
    // The box is pulled in by the pen width on each side to leave room for its outline: width 2 in
    // a 40 by 20 rectangle gives 2, 2, 38, 18.
    const int32_t inset = m_style->m_penWidth;
    m_style->Draw(dc, r.left + inset, r.top + inset, r.right - inset, r.bottom - inset);
}

int32_t CBoxSampleButton::Edit() {
    return EditBoxStyle(*this);
}
