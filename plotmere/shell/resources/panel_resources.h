#pragma once

#include <cstdint>

namespace platform::ui {
class ResourceTable;
}

// The quick-load bars' buttons: a normal tab with a hole where the owner's
// colour shows, and a highlight drawn over the selected one, each pair in the
// bar's own shape. Pixels of 0xFF00FF are transparent.
inline constexpr int32_t kBitmapIntervalTab = 149;  // 96 x 26, band at the top
inline constexpr int32_t kBitmapIntervalTabHighlight = 150;
inline constexpr int32_t kBitmapModeTab = 180;  // 26 x 130, band at the right
inline constexpr int32_t kBitmapModeTabHighlight = 181;
inline constexpr int32_t kBitmapKindTab = 262;  // 96 x 26, band at the bottom
inline constexpr int32_t kBitmapKindTabHighlight = 263;

// Puts the six bitmaps and the tab tooltips into the table; the program does
// this once at start-up.
void AddPanelResources(platform::ui::ResourceTable& table);
