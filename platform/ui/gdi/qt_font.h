#pragma once

#include <QFont>

#include "platform/ui/gdi/log_font.h"

namespace platform::ui {

// A negative height is the character height in pixels, a positive one the
// cell height (character plus internal leading), 0 a default size.
QFont FontFromLogFont(const LogFont& logFont);
LogFont LogFontFromFont(const QFont& font);

}  // namespace platform::ui
