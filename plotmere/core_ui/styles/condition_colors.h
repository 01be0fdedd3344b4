#pragma once

#include "plotmere/core/series/series_view.h"

class CPlotStyle;

// Rebuilds the style's per-bar colours: emptied, then, when the style colours
// by condition, one colour per bar of series from its level set, the marker
// colour where no condition holds.
void ComputeConditionColors(const CSeriesView& series, CPlotStyle& style);
