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
// shown (visible and on the series). A selected line first gets its handles,
// squares of side HandleSide() on both anchors in the context's text colour.
// Segments, rays and extended lines go bar by bar in the rising colours, or
// the falling ones where the price falls to the right (a vertical line falls
// when anchor 2 lies below anchor 1, its end markers with it); markers, when
// the style has them, at every bar. Only the bars in or next to the view are
// visited, however far off an anchor lies. A level line runs from its anchor
// to the last visible bar and is labelled at the rectangle's right edge,
// right-aligned on its baseline: "61.8% (119.10)" with the price label, else
// "61.8%"; nothing at all when its anchor lies right of the view. The
// context's pen, brush and text alignment are put back.
void DrawToolLine(const CToolLine& line, platform::ui::DeviceContext& dc,
                  const platform::ui::Rect& rect, const ToolGeometry& geometry);
// Whether (x, y) lies within t + 4 pixels (a level line: its pen width + 4)
// of the line as drawn. A line that is not drawn (hidden, off the series, a
// left-pointing ray whose second anchor is out of view) is never hit.
bool HitTestToolLine(const CToolLine& line, const ToolGeometry& geometry, int32_t x, int32_t y);
