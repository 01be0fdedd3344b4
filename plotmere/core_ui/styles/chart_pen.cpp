/*
 * Chooses the pen for a chart line and keeps it selected while a CChartPen lives.
 */
#include "plotmere/core_ui/styles/chart_pen.h"

#include "platform/ui/gdi/device_context.h"

namespace ui = platform::ui;

ui::Pen MakeChartPen(int32_t style, int32_t width, ui::COLORREF color) {
    // A dashed style at width 3 gets the geometric flag; at width 1 it passes unchanged.
    const bool plain = width < 2 || style == ui::kPsSolid || style == ui::kPsNull;
    return {plain ? style : style | ui::kPsGeometric, width, color};
}

CChartPen::CChartPen(ui::DeviceContext& dc, int32_t style, int32_t width, ui::COLORREF color)
    : m_dc(dc), m_old(dc.SelectPen(MakeChartPen(style, width, color))) {}

CChartPen::~CChartPen() {
    m_dc.SelectPen(m_old);
}
