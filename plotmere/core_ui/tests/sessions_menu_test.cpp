/*
 * Checks the Sessions popup that InsertSessionsMenu builds from the process-wide session list. A
 * session's command id is 51500 plus its index, and the closing Edit... item has the fixed id
 * 52500, which bounds how many sessions can be offered.
 */
#include "plotmere/core_ui/menus/sessions_menu.h"

#include <gtest/gtest.h>

#include "platform/ui/menu.h"
#include "plotmere/core/sessions/session_list.h"
#include "plotmere/core/tests/session_test_support.h"

namespace {

// The menu reads the process's session list: each test starts and ends empty.
class SessionsMenu : public ::testing::Test {
protected:
    void SetUp() override { GetSessions().clear(); }
    void TearDown() override { GetSessions().clear(); }
};

TEST_F(SessionsMenu, ListsSessionsThenEdit) {
    platform::ui::Menu menu;
    menu.AppendItem(1, "First");
    menu.AppendItem(2, "Second");
    InsertSessionsMenu(menu, 1);
    EXPECT_EQ(menu.GetItemCount(), 2);  // an empty list adds nothing

    GetSessions() = {Session("Default", "", -1, 0, 0), Session("Globex", "", -1, 1, 2)};
    // Position 1 puts the popup between First and Second, making three items.
    InsertSessionsMenu(menu, 1);
    ASSERT_EQ(menu.GetItemCount(), 3);
    const platform::ui::Menu::Item* popup = menu.ItemAt(1);
    ASSERT_TRUE(popup->IsPopup());
    EXPECT_EQ(popup->text, "Sessions");
    const platform::ui::Menu& items = *popup->popup;
    ASSERT_EQ(items.GetItemCount(), 3);
    EXPECT_EQ(items.ItemAt(0)->id, 51500u);
    EXPECT_EQ(items.ItemAt(0)->text, "Default");
    EXPECT_EQ(items.ItemAt(1)->id, 51501u);
    EXPECT_EQ(items.ItemAt(1)->text, "Globex");
    EXPECT_EQ(items.ItemAt(2)->id, 52500u);
    EXPECT_EQ(items.ItemAt(2)->text, "Edit...");
}

TEST_F(SessionsMenu, SessionsMenuKeepsToItsCommandRange) {
    // Ids 51500 to 52499 leave room for 1000 sessions. The 1001st would collide with 52500, so it
    // is dropped, and 1000 sessions plus Edit... make 1001 items.
    GetSessions().assign(1001, Session("Many", "", -1, 0, 0));
    platform::ui::Menu menu;
    InsertSessionsMenu(menu, 0);
    const platform::ui::Menu& items = *menu.ItemAt(0)->popup;
    ASSERT_EQ(items.GetItemCount(), 1001);
    EXPECT_EQ(items.ItemAt(999)->id, 52499u);
    EXPECT_EQ(items.ItemAt(1000)->text, "Edit...");
    // FindItem looks inside popups too, and 52500 still belongs to Edit...
    EXPECT_EQ(menu.FindItem(52500)->text, "Edit...");
}

}  // namespace
