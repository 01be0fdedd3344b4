#pragma once

#include <cstdint>
#include <functional>

namespace platform::ui {

// Whether a modifier key (kVkControl, kVkShift) is held down right now, asked
// of the window system rather than taken from the last input a window got,
// so it holds before any window has seen a key. False without a display.
bool IsKeyHeldNow(uint32_t virtualKey);

// Tests answer for the keyboard; an empty function restores it.
void SetKeyboardStateForTesting(std::function<bool(uint32_t virtualKey)> held);

}  // namespace platform::ui
