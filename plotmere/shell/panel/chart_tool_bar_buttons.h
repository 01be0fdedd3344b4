#pragma once

#include <cstdint>
#include <span>

#include "platform/ui/window/tool_bar_window.h"

namespace platform::ui {
class ResourceTable;
}

// The chart toolbar of the control panel: its buttons in order and the strip
// of 16-pixel images they show (bitmap kBitmapChartToolBar, mask 0xFF00FF).
// Images 25 to 32 are the drawing tools 14000 to 14007, so the "Line Tools"
// button shows the current tool's image as tool id - 13975.
inline constexpr int32_t kBitmapChartToolBar = 131;
inline constexpr int32_t kChartToolBarImageSize = 16;
inline constexpr uint32_t kCmdLineTools = 34873;
inline constexpr uint32_t kCmdAutoSize = 34848;
inline constexpr uint32_t kCmdSaveData = 34872;
inline constexpr int32_t kLineToolImageOffset = 13975;

// 34 entries, separators among them.
std::span<const platform::ui::TbButton> ChartToolBarButtons();

// The image strip and the buttons' tooltips (the string resource of each
// command: a status line, "\n", the tip); the program does this once at
// start-up.
void AddChartToolBarResources(platform::ui::ResourceTable& table);
