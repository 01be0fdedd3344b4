#include "plotmere/charts/tools/tool_line_geometry.h"

// The on-screen geometry of the line kinds (segments per bar, rays to the
// view's edge, level labels, handles) comes with the panes that show tools;
// until then a line draws nothing and nothing hits it.

void DrawToolLine(const CToolLine&, platform::ui::DeviceContext&, const platform::ui::Rect&,
                  const ToolGeometry&) {}

bool HitTestToolLine(const CToolLine&, const ToolGeometry&, int32_t, int32_t) {
    return false;
}
