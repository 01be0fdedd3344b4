#pragma once

#include <cstdint>
#include <optional>

#include "platform/ui/gdi/color_ref.h"
#include "plotmere/charts/plot/plot_context.h"
#include "plotmere/core_ui/styles/plot_style.h"

namespace plot {

// Whether the style colours its bars one by one (its condition colours).
inline bool HasBarColors(const CPlotStyle& style) {
    return !style.m_colors.empty();
}

// The style's colour of a bar, or the fallback past the end of its colours:
// they are rebuilt by the study's calculation, so right after a new bar
// arrives they can be a bar shorter than the series.
inline platform::ui::COLORREF BarColor(const CPlotStyle& style, int32_t bar,
                                       platform::ui::COLORREF fallback) {
    if (bar < 0 || static_cast<size_t>(bar) >= style.m_colors.size()) return fallback;
    return style.m_colors[static_cast<size_t>(bar)];
}

// The colour a series holds as a value (trend colours, heat and zone cells),
// fraction dropped; none for a value that is missing, not finite, negative or
// above 0xFFFFFF, which is no colour (a damaged or mistaken series).
inline std::optional<platform::ui::COLORREF> ColorOfValue(double value) {
    if (!IsPlottable(value) || value < 0 || value > 0xFFFFFF) return std::nullopt;
    return static_cast<platform::ui::COLORREF>(value);
}

}  // namespace plot
