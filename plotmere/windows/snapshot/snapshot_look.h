#pragma once

#include <cstdint>

#include "platform/ui/gdi/color_ref.h"
#include "platform/ui/gdi/log_font.h"

class CChartData;

// How a chart's snapshot panel looks: what it takes of its chart's settings.
struct SnapshotLook {
    platform::ui::COLORREF labelText = 0x000000;
    platform::ui::COLORREF background = 0xFFFFFF;
    platform::ui::COLORREF labelBack = 0xE5E5E5;
    platform::ui::COLORREF line = 0x808080;
    // A cell whose value changed in the last 3 seconds.
    platform::ui::COLORREF changeBack = 0x00FFFF;
    platform::ui::COLORREF changeText = 0x000000;
    platform::ui::LogFont font;
    int32_t rowHeight = 1;  // at least 1
    int32_t margin = 0;     // around a cell's text
};

// The chart's: its font with the line height and space width measured from
// it, and its theme colours 27 to 32, which the chart keeps for the panel
// (label text, background, label background, line, change back, change text).
SnapshotLook SnapshotLookOf(const CChartData& chart);
