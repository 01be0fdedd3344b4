#pragma once

#include <optional>

#include "platform/ui/gdi/log_font.h"

namespace platform::ui {

// The font dialog over the screen's fonts, as a service tests replace. The
// default shows the window system's dialog, or answers "cancelled" at once
// when no one can see it (headless).
class FontDialogService {
public:
    virtual ~FontDialogService() = default;
    // The chosen font, or nothing when the user cancelled.
    virtual std::optional<LogFont> ChooseFont(const LogFont& initial);
};

FontDialogService& GetFontDialogService();
// Not owned; null restores the default.
void SetFontDialogService(FontDialogService* service);

}  // namespace platform::ui
