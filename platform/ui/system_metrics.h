#pragma once

#include <cstdint>

namespace platform::ui {

// GetSystemMetrics indexes that layouts read.
inline constexpr int32_t kSmCxVScroll = 2;  // width of a vertical scroll bar
inline constexpr int32_t kSmCxBorder = 5;   // a thin border's width
inline constexpr int32_t kSmCyBorder = 6;   // and height
inline constexpr int32_t kSmCxSmIcon = 49;  // a small icon
inline constexpr int32_t kSmCySmIcon = 50;

// The stand-in's fixed metrics, in pixels; 0 for an index it has none for.
int32_t GetSystemMetrics(int32_t index);

}  // namespace platform::ui
