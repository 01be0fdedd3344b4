#include "platform/ui/menu.h"

#include <gtest/gtest.h>

namespace {

using platform::ui::Menu;

TEST(Menu, InsertsByPositionAndAppendsOutsideTheRange) {
    Menu menu;
    menu.AppendItem(10, "Ten");
    menu.InsertItem(0, 5, "Five");
    menu.InsertSeparator(1);
    menu.InsertItem(-1, 20, "Twenty");
    menu.InsertItem(99, 30, "Thirty");
    ASSERT_EQ(menu.GetItemCount(), 5);
    EXPECT_EQ(menu.ItemAt(0)->text, "Five");
    EXPECT_TRUE(menu.ItemAt(1)->separator);
    EXPECT_EQ(menu.ItemAt(2)->id, 10u);
    EXPECT_EQ(menu.ItemAt(4)->text, "Thirty");
    EXPECT_EQ(menu.ItemAt(5), nullptr);
    EXPECT_EQ(menu.ItemAt(-1), nullptr);
    EXPECT_TRUE(menu.RemoveItem(1));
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
