/*
 * Picks a cosmetic or a geometric pen, since a cosmetic dashed pen wider than one pixel draws
 * solid.
 */
#include "plotmere/dialogs/controls/chart_pen.h"

namespace dialogs {

platform::ui::Pen ChartPen(int32_t style, int32_t width, platform::ui::COLORREF color) {
    const bool plain =
        width < 2 || style == platform::ui::kPsSolid || style == platform::ui::kPsNull;
    return {plain ? style : style | platform::ui::kPsGeometric, width, color};
}

}  // namespace dialogs
