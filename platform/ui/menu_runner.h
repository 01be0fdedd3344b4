#pragma once

#include <cstdint>

#include "platform/ui/gdi/bitmap.h"
#include "platform/ui/gdi/device_context.h"
#include "platform/ui/gdi/gdi_types.h"
#include "platform/ui/menu.h"
#include "platform/ui/window/window.h"

namespace platform::ui {

// TrackPopupMenu flags.
inline constexpr uint32_t kTpmLeftAlign = 0x0000;
inline constexpr uint32_t kTpmRightButton = 0x0002;
inline constexpr uint32_t kTpmReturnCmd = 0x0100;

// kWmMeasureItem's record for an owner-drawn menu item: the owner sets the
// item's width and height.
struct MeasureItemRecord {
    uint32_t itemId = 0;
    uintptr_t itemData = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// kWmDrawItem's record: the owner paints the item's rectangle on dc.
struct DrawItemRecord {
    uint32_t itemId = 0;
    uintptr_t itemData = 0;
    bool selected = false;
    DeviceContext* dc = nullptr;
    Rect item;
};

// The size the owner gives an owner-drawn item; 0 x 0 when it answers nothing.
Size MeasureOwnerDrawnItem(const Menu::Item& item, WindowHandle owner);
// The item's picture at its measured size as the owner paints it, on the
// menu colour; null when the owner gives it no size. As in a shown menu, the
// item is `menuWidth` wide when the menu is wider than the item itself.
Bitmap DrawOwnerDrawnItem(const Menu::Item& item, WindowHandle owner, bool selected,
                          int32_t menuWidth = 0);

// Shows popup menus and reports the chosen command (0 for none), so a test
// scripts the user's choice. The default shows the toolkit's menu, or
// chooses nothing at once when no one can see it (headless); its owner-drawn
// items show the owner's pictures.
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

// A window's own context menu at kWmContextMenu's screen point, tracked as
// TrackPopupMenu does with kTpmRightButton (the chosen command goes to the
// owner). The keyboard gives no point ({-1, -1}): the menu then opens at the
// owner's client top-left corner.
uint32_t TrackContextMenu(const Menu& menu, Point screen, Window& owner);

}  // namespace platform::ui
