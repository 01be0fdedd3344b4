/*
 * Fills a style's colour table by asking its level set about each bar in turn.
 */
#include "plotmere/core_ui/styles/condition_colors.h"

#include <vector>

#include "plotmere/core_ui/styles/plot_style.h"

void ComputeConditionColors(const CSeriesView& series, CPlotStyle& style) {
    // Swapping with an empty vector also releases the old storage, which clear() need not do.
    std::vector<platform::ui::COLORREF>().swap(style.m_colors);
    if (style.m_conditional == 0) return;
    const int32_t count = series.GetCount();
    // A negative count would otherwise convert to a huge size.
    style.m_colors.resize(count > 0 ? count : 0);
    for (int32_t i = 0; i < count; ++i)
        style.m_colors[i] = style.m_levelSet.ColorAt(series, i, style.m_markerColor);
}
