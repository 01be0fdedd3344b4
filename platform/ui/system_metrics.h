#pragma once

#include <cstdint>

namespace platform::ui {

// GetSystemMetrics indexes that layouts read.
inline constexpr int32_t kSmCxVScroll = 2;   // width of a vertical scroll bar
inline constexpr int32_t kSmCyCursor = 14;   // the mouse pointer's height
inline constexpr int32_t kSmCyMenu = 15;     // a menu bar's line
inline constexpr int32_t kSmCxHScroll = 21;  // width of a horizontal scroll bar's arrow
inline constexpr int32_t kSmCxBorder = 5;    // a thin border's width
inline constexpr int32_t kSmCyBorder = 6;    // and height
inline constexpr int32_t kSmCxSmIcon = 49;   // a small icon
inline constexpr int32_t kSmCySmIcon = 50;
inline constexpr int32_t kSmCxEdge = 45;  // a 3-D edge's width
inline constexpr int32_t kSmCyEdge = 46;  // and height

// The stand-in's fixed metrics, in pixels; 0 for an index it has none for.
int32_t GetSystemMetrics(int32_t index);

}  // namespace platform::ui
