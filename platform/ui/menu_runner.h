#pragma once

#include <cstdint>

#include "platform/ui/gdi/gdi_types.h"
#include "platform/ui/menu.h"
#include "platform/ui/window/window.h"

namespace platform::ui {

// TrackPopupMenu flags.
inline constexpr uint32_t kTpmLeftAlign = 0x0000;
inline constexpr uint32_t kTpmRightButton = 0x0002;
inline constexpr uint32_t kTpmReturnCmd = 0x0100;

// Shows popup menus and reports the chosen command (0 for none), so a test
// scripts the user's choice. The default shows the toolkit's menu, or
// chooses nothing at once when no one can see it (headless).
class MenuRunner {
public:
    virtual ~MenuRunner() = default;
    virtual uint32_t Track(const Menu& menu, uint32_t flags, Point screen, WindowHandle owner);
};

MenuRunner& GetMenuRunner();
// Not owned; null restores the default.
void SetMenuRunner(MenuRunner* runner);

// With kTpmReturnCmd the chosen command is returned; otherwise it is sent to
// the owner as kWmCommand once the menu has closed and the result says
// whether one was chosen.
uint32_t TrackPopupMenu(const Menu& menu, uint32_t flags, Point screen, Window& owner);

}  // namespace platform::ui
