#pragma once

#include <cstdint>

#include "plotmere/charts/tools/tool_line.h"

class CPriceScaleWnd;
class CTimeScale;
class CValueScale;
namespace platform::ui {
class DeviceContext;
struct Rect;
}  // namespace platform::ui

// The mappings a line is drawn and hit-tested through: bars to x by the time
// scale, prices to y by the scale window and the study's value scale.
struct ToolGeometry {
    const CPriceScaleWnd& priceScale;
    const CTimeScale& timeScale;
    const CValueScale& scale;
};

// Draws one line of a tool into the pane's rectangle: nothing unless it is
// shown (visible and on the series); its handles when selected.
void DrawToolLine(const CToolLine& line, platform::ui::DeviceContext& dc,
                  const platform::ui::Rect& rect, const ToolGeometry& geometry);
// Whether (x, y) lies on the line as drawn.
bool HitTestToolLine(const CToolLine& line, const ToolGeometry& geometry, int32_t x, int32_t y);
