#pragma once

#include <string>

#include "platform/ui/gdi/gdi_types.h"

namespace platform::ui {

// The one tooltip of the program: shows the text beside the screen point (the
// mouse pointer's) in place of any tooltip shown; an empty text hides it.
// Nothing shows headless.
void ShowToolTip(Point screen, const std::string& text);
void HideToolTip();

}  // namespace platform::ui
