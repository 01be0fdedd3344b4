#pragma once

#include <cstdint>

#include "platform/ui/gdi/gdi_types.h"

namespace platform::ui {
class DeviceContext;
}

// The brush of a fill kind as boxes and plots store it: 0 solid, 1-6 hatch
// pattern kind - 1, 7 hollow. Any other kind (a damaged record) is hollow, so
// it paints nothing over the chart.
platform::ui::Brush MakeFillBrush(int32_t kind, platform::ui::COLORREF color);

// Selects the brush of a fill kind into a device context for the life of the
// object, then puts back the brush it replaced. Plot routines make one per
// call, never one per bar.
class CChartBrush {
public:
    CChartBrush(platform::ui::DeviceContext& dc, int32_t kind, platform::ui::COLORREF color);
    ~CChartBrush();
    CChartBrush(const CChartBrush&) = delete;
    CChartBrush& operator=(const CChartBrush&) = delete;

private:
    platform::ui::DeviceContext& m_dc;
    platform::ui::Brush m_old;
};
