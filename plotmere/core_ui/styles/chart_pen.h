#pragma once

#include <cstdint>

#include "platform/ui/gdi/gdi_types.h"

namespace platform::ui {
class DeviceContext;
}

// The pen the charts and their style dialogs draw a style with. A dashed or
// dotted pen of two or more pixels is made geometric, so it keeps its pattern
// (a plain wide pen draws solid); one pixel wide, solid or no line it stays
// plain. The style and width are taken as they come: a damaged style draws
// solid and the device context bounds a damaged width.
platform::ui::Pen MakeChartPen(int32_t style, int32_t width, platform::ui::COLORREF color);

// Selects the chart pen of a style into a device context for the life of
// the object, then puts back the pen it replaced. Plot routines make one per
// call, never one per bar.
class CChartPen {
public:
    CChartPen(platform::ui::DeviceContext& dc, int32_t style, int32_t width,
              platform::ui::COLORREF color);
    ~CChartPen();
    CChartPen(const CChartPen&) = delete;
    CChartPen& operator=(const CChartPen&) = delete;

private:
    platform::ui::DeviceContext& m_dc;
    platform::ui::Pen m_old;
};
