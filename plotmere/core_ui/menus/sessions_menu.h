#pragma once

#include <cstdint>

namespace platform::ui {
class Menu;
}

// Commands of the "Sessions" popup: one per session by its index, then "Edit...".
inline constexpr uint32_t kSessionCommandFirst = 51500;
inline constexpr uint32_t kEditSessionsCommand = 52500;

// Inserts the "Sessions" popup at the position; nothing when the list is empty.
void InsertSessionsMenu(platform::ui::Menu& menu, int32_t position);
