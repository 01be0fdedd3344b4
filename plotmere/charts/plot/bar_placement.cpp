/*
 * Clips the visible bars to a series; a count of 0 makes last negative, hence empty.
 */
#include "plotmere/charts/plot/bar_placement.h"

#include <algorithm>

namespace plot {

VisibleBars VisibleBarsOf(const PlotContext& ctx, int32_t count) {
    return {std::max(0, ctx.timeScale.firstVisibleBar),
            std::min(count - 1, ctx.timeScale.lastVisibleBar)};
}

}  // namespace plot
