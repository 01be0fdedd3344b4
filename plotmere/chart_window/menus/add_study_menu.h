#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "platform/ui/menu.h"

// An "Add Study" popup from one of the catalogue's menu lists
// (ChartStudyMenu, PaneStudyMenu): each study kind under its insert command
// with the catalogue's text, kMenuSeparator as a separator. An id the
// catalogue has no text for is left out.
std::unique_ptr<platform::ui::Menu> MakeAddStudyMenu(std::span<const int32_t> items);
