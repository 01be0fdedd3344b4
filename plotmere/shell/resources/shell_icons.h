#pragma once

#include <cstdint>

namespace platform::ui {
class ResourceTable;
}

// The main frame's icons.
inline constexpr int32_t kIconProgram = 129;       // the frame's small icon
inline constexpr int32_t kIconProgramLarge = 221;  // the program, 32 x 32
inline constexpr int32_t kIconConnected = 222;     // a green lamp
inline constexpr int32_t kIconDisconnected = 223;  // a red lamp: down or retrying
inline constexpr int32_t kIconPriceUp = 308;       // a green arrow up
inline constexpr int32_t kIconPriceDown = 309;     // a red arrow down

// The child frames' small icons, by their frame resources.
inline constexpr int32_t kIconChartFrame = 259;        // candles
inline constexpr int32_t kIconSeasonalityFrame = 260;  // a year's curve
inline constexpr int32_t kIconLevel2Frame = 263;       // bids and asks
inline constexpr int32_t kIconQuoteSheetFrame = 264;   // a grid
inline constexpr int32_t kIconBrowserFrame = 265;      // a globe

// Puts the icons into the table; the program does this once at start-up.
void AddShellIcons(platform::ui::ResourceTable& table);
