#pragma once

#include <memory>

#include "platform/ui/menu.h"

// The main frame's menu bar while no child window is open (resource 129):
// File, View, Tools, Window and Help. Commands that nothing handles yet show
// grayed. The help menu is the last, and its entries' texts are rewritten
// each time the bar opens.
std::unique_ptr<platform::ui::Menu> MakeMainMenu();

// The frame's menu bar in the Report and Panels modes, where no chart shows:
// the main menu without its Window menu.
std::unique_ptr<platform::ui::Menu> MakeModeMenu();
