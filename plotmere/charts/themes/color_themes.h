#pragma once

#include <cstdint>

#include "plotmere/core/chart_data/theme_colors.h"

// The four built-in colour themes by their menu commands.
inline constexpr int32_t kThemeDefault = 34808;
inline constexpr int32_t kThemeCrt = 34809;
inline constexpr int32_t kThemePastel = 34810;
inline constexpr int32_t kThemePlain = 34811;

// The theme's 36 colours; any command but the last three gives the Default theme.
const ThemeColors& GetThemeColors(int32_t command);

// What each of the 36 colours paints.
enum ThemeColorRole : size_t {
    kColorBackgroundStart = 0,
    kColorBackgroundEnd = 1,
    kColorRightScaleBackground = 2,
    kColorGrid = 3,
    kColorCrosshairs = 4,
    kColorAnchorLine = 5,
    kColorRightScaleText = 6,
    kColorOhlcBars = 7,
    kColorCandleUp = 8,
    kColorCandleDown = 9,
    kColorCandleWick = 10,
    kColorLineClose = 11,
    kColorLineHigh = 12,
    kColorLineLow = 13,
    kColorTimeScaleEven = 14,
    kColorTimeScaleOdd = 15,
    kColorDataWindowBackground = 16,
    kColorDataWindowText = 17,
    kColorDataWindowPositive = 18,
    kColorDataWindowNegative = 19,
    kColorGrayedLabel = 20,
    kColorEquivolumeAbove = 21,
    kColorEquivolumeBelow = 22,
    kColorEquivolumeOutline = 23,
    kColorLeftScaleBackground = 24,
    kColorLeftScaleText = 25,
    kColorTimeScaleText = 26,
    // 27 to 32 are kept with the chart but edited and read by nothing.
    kColorHeikinAshiUp = 33,
    kColorHeikinAshiDown = 34,
    kColorHeikinAshiWick = 35,
};

// A theme applied in the colour sheet sets colours 0 to 26 only.
inline constexpr size_t kThemeAppliedCount = 27;
