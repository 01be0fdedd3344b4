#pragma once

#include "platform/ui/gdi/log_font.h"

namespace platform::ui {

// The desktop's fonts for window captions and status bars, as font records.
LogFont GetCaptionFont();
LogFont GetStatusFont();

}  // namespace platform::ui
