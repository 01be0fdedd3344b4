/*
 * Turns a stored fill kind into a brush and keeps it selected while a CChartBrush lives.
 */
#include "plotmere/core_ui/styles/fill_brush.h"

#include "platform/ui/gdi/device_context.h"

namespace ui = platform::ui;

ui::Brush MakeFillBrush(int32_t kind, ui::COLORREF color) {
    if (kind == 0) return ui::Brush::Solid(color);
    // Stored kinds count hatches from 1 and brushes from 0: kind 6 becomes pattern 5.
    if (kind >= 1 && kind <= 6) return ui::Brush::Hatched(kind - 1, color);
    return ui::Brush::Hollow();
}

CChartBrush::CChartBrush(ui::DeviceContext& dc, int32_t kind, ui::COLORREF color)
    : m_dc(dc), m_old(dc.SelectBrush(MakeFillBrush(kind, color))) {}

CChartBrush::~CChartBrush() {
    m_dc.SelectBrush(m_old);
}
