/*
 * Checks the Menu model by itself, then the pictures made for owner-drawn items. The model tests
 * cover positions, removal and the search for commands inside popups. For owner-drawn items a
 * registered message target plays the owner: it is sent a measure message, whose answer sets the
 * picture's size, then a draw message with a device context to paint on.
 */
#include "platform/ui/menu.h"

#include <gtest/gtest.h>

#include "platform/ui/gdi/system_colors.h"
#include "platform/ui/menu_runner.h"
#include "platform/ui/window/window_messages.h"

namespace {

using platform::ui::Menu;

TEST(Menu, InsertsByPositionAndAppendsOutsideTheRange) {
    Menu menu;
    menu.AppendItem(10, "Ten");
    menu.InsertItem(0, 5, "Five");
    menu.InsertSeparator(1);
    menu.InsertItem(-1, 20, "Twenty");
    menu.InsertItem(99, 30, "Thirty");
    // The order is now 5, separator, 10, 20, 30: both -1 and 99 lie outside the range and append.
    ASSERT_EQ(menu.GetItemCount(), 5);
    EXPECT_EQ(menu.ItemAt(0)->text, "Five");
    EXPECT_TRUE(menu.ItemAt(1)->separator);
    EXPECT_EQ(menu.ItemAt(2)->id, 10u);
    EXPECT_EQ(menu.ItemAt(4)->text, "Thirty");
    EXPECT_EQ(menu.ItemAt(5), nullptr);
    EXPECT_EQ(menu.ItemAt(-1), nullptr);
    EXPECT_TRUE(menu.RemoveItem(1));
    // One removal leaves positions 0 to 3, so 4 is refused.
    EXPECT_FALSE(menu.RemoveItem(4));
    EXPECT_EQ(menu.ItemAt(1)->id, 10u);
}

TEST(Menu, CommandsAreFoundInsidePopups) {
    Menu menu;
    menu.AppendItem(1, "One");
    auto popup = std::make_unique<Menu>();
    popup->AppendItem(2, "Two");
    menu.InsertPopup(0, std::move(popup), "Sub");
    ASSERT_TRUE(menu.ItemAt(0)->IsPopup());
    // A popup has id 0 as a separator does, so the search for 0 below has to pass over both.
    EXPECT_EQ(menu.ItemAt(0)->id, 0u);

    EXPECT_TRUE(menu.CheckItem(2, true));
    EXPECT_TRUE(menu.EnableItem(1, false));
    EXPECT_FALSE(menu.CheckItem(3, true));
    EXPECT_TRUE(menu.ItemAt(0)->popup->ItemAt(0)->checked);
    EXPECT_TRUE(menu.FindItem(1)->grayed);
    // A separator's id of 0 is no command.
    menu.AppendSeparator();
    EXPECT_EQ(menu.FindItem(0), nullptr);
}

}  // namespace

namespace {

using namespace platform::ui;

// An owner that sizes its items 40 x 20 (none for id 0) and paints the
// selected ones' left half red, keeping what it was sent.
struct PaintingOwner final : MessageTarget {
    LRESULT OnMessage(uint32_t message, WPARAM, LPARAM lParam) override {
        if (message == kWmMeasureItem) {
            auto& item = *reinterpret_cast<MeasureItemRecord*>(lParam);
            // Copied before the size is filled in, so measured shows the record as it was sent.
            measured = item;
            if (item.itemId != 0) item.width = 40, item.height = 20;
        } else if (message == kWmDrawItem) {
            drawn = *reinterpret_cast<const DrawItemRecord*>(lParam);
            // Covers x 0 to 19 of the 40, leaving the right half to show the background.
            if (drawn.selected) drawn.dc->FillSolidRect({0, 0, 20, 20}, MakeRgb(255, 0, 0));
        }
        return 0;
    }
    MeasureItemRecord measured;
    DrawItemRecord drawn;
};

TEST(OwnerDrawnMenuItem, IsMeasuredAndPaintedByItsOwner) {
    Menu menu;
    menu.AppendOwnerDrawItem(14001, 26);
    const Menu::Item& item = *menu.ItemAt(0);
    EXPECT_TRUE(item.ownerDraw);
    EXPECT_TRUE(item.text.empty());

    // The owner is declared before its registration, so the handle is given up first, while the
    // target still exists.
    PaintingOwner owner;
    WindowRegistration window(owner);
    EXPECT_EQ(MeasureOwnerDrawnItem(item, window.Get()), (Size{40, 20}));
    EXPECT_EQ(owner.measured.itemId, 14001u);
    EXPECT_EQ(owner.measured.itemData, 26u);

    const Bitmap selected = DrawOwnerDrawnItem(item, window.Get(), true);
    ASSERT_EQ(selected.Width(), 40);
    ASSERT_EQ(selected.Height(), 20);
    EXPECT_EQ(owner.drawn.item, (Rect{0, 0, 40, 20}));
    EXPECT_EQ(owner.drawn.itemData, 26u);
    EXPECT_EQ(selected.At(5, 5), MakeRgb(255, 0, 0));
    // What the owner leaves is the menu's own colour.
    EXPECT_EQ(selected.At(30, 5), GetSysColor(kColorMenu));
    EXPECT_EQ(DrawOwnerDrawnItem(item, window.Get(), false).At(5, 5), GetSysColor(kColorMenu));
    EXPECT_FALSE(owner.drawn.selected);

    // In a menu wider than the item the item takes the menu's width.
    EXPECT_EQ(DrawOwnerDrawnItem(item, window.Get(), true, 64).Width(), 64);
    EXPECT_EQ(owner.drawn.item, (Rect{0, 0, 64, 20}));
    // The width passed is a minimum: 64 widens the item, 10 leaves it at its own 40.
    EXPECT_EQ(DrawOwnerDrawnItem(item, window.Get(), true, 10).Width(), 40);
}

TEST(OwnerDrawnMenuItem, HasNoPictureWhenItsOwnerGivesNoSize) {
    Menu menu;
    menu.AppendOwnerDrawItem(0, 1);
    PaintingOwner owner;
    WindowRegistration window(owner);
    // For id 0 the owner leaves the size unset, and with kNoWindow there is nobody to ask; both
    // give a null bitmap.
    EXPECT_TRUE(DrawOwnerDrawnItem(*menu.ItemAt(0), window.Get(), true).IsNull());
    menu.AppendOwnerDrawItem(7, 1);
    EXPECT_TRUE(DrawOwnerDrawnItem(*menu.ItemAt(1), kNoWindow, true).IsNull());
}

}  // namespace
