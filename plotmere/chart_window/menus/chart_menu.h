#pragma once

#include <cstdint>
#include <memory>

#include "platform/ui/menu.h"

// The chart record's menu ids: the chart's full context menu, and the short
// one of charts shown where the full menu's commands have no place.
inline constexpr int32_t kFullChartMenu = 156;
inline constexpr int32_t kShortChartMenu = 157;

// The "Chart" popup of the menu the id names, as its resource holds it:
// nothing checked or grayed, and without the popups the bar pane inserts
// (the data types, its studies, the sessions).
// kFullChartMenu: Change Symbol..., Symbol Lock, Interval Lock, Display
// Locks | the five chart types | Log Scale, Auto Scale, Inverted Scale |
// Format > | Layout > | Snapshot Window | Crosshairs, Data Window, Anchor |
// Add Study > | Remove All Studies, Remove Study Lines > | Add Report >, Hide
// Reports | Home, Reset | Thicken Bars, Thin Bars | Increase Spacing,
// DecreaseSpacing | Calculate Pair..., Close Chart. "Add Study" is the
// catalogue's chart list (ChartStudyMenu).
// Any other id: Crosshairs, Data Window, Anchor | Home, Reset | Thicken Bars,
// Thin Bars | Increase Spacing, DecreaseSpacing.
std::unique_ptr<platform::ui::Menu> LoadChartMenu(int32_t menuId);
