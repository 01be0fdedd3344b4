#pragma once

#include "platform/ui/gdi/log_font.h"

namespace platform::ui {

// The desktop's fonts for window captions, status bars and menus, as font
// records.
LogFont GetCaptionFont();
LogFont GetStatusFont();
LogFont GetMenuFont();

}  // namespace platform::ui
