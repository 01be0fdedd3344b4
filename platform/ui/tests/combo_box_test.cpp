/*
 * Drives combo boxes as the program does, through their methods, and as a user does, through
 * dispatched mouse and key input. The drop-down list is shown through the menu runner, so
 * ChoosingRunner stands in for it: a test sets the answer beforehand and afterwards reads what was
 * offered. Parent collects the command notices, which tell the user's changes from the program's.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/gdi/gui_application.h"
#include "platform/ui/menu_runner.h"
#include "platform/ui/window/combo_box_window.h"
#include "platform/ui/window/window_input.h"

namespace platform::ui {
namespace {

// Chooses the command it is told to and keeps what the list offered.
class ChoosingRunner final : public MenuRunner {
public:
    uint32_t answer = 0;
    std::vector<std::string> offered;
    uint32_t checked = 0;
    Point at;

    // The list is rebuilt at each call, but checked is written only when an item has a check mark,
    // so a test must reset it to be sure that a value is fresh.
    uint32_t Track(const Menu& menu, uint32_t, Point screen, WindowHandle) override {
        offered.clear();
        for (int32_t i = 0; i < menu.GetItemCount(); ++i) {
            offered.push_back(menu.ItemAt(i)->text);
            if (menu.ItemAt(i)->checked) checked = menu.ItemAt(i)->id;
        }
        at = screen;
        return answer;
    }
};

// Keeps the selection changes its combos tell it of.
class Parent final : public Window {
public:
    // Destroying the window here, while this class is still whole, lets messages sent on the way
    // reach the override and its notices; in the base destructor the override would no longer be
    // called.
    ~Parent() override { DestroyWindow(); }
    std::vector<WPARAM> notices;

protected:
    LRESULT WindowProc(uint32_t message, WPARAM wParam, LPARAM lParam) override {
        if (message == kWmCommand) notices.push_back(wParam);
        return Window::WindowProc(message, wParam, lParam);
    }
};

class ComboBoxes : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureGuiApplication();
        SetMenuRunner(&runner);
        // The parent sits away from the screen's origin so that a mix-up of client and screen
        // coordinates shows in the list's position.
        ASSERT_TRUE(parent.Create(nullptr, {40, 30, 340, 230}, kWsVisible));
    }
    void TearDown() override { SetMenuRunner(nullptr); }

    void Fill(ComboBoxWindow& combo) {
        for (const char* text : {"Daily", "Weekly", "Monthly"}) combo.AddString(text);
    }

    ChoosingRunner runner;
    Parent parent;
};

TEST_F(ComboBoxes, ItemsAndTheProgramsSelection) {
    ComboBoxWindow combo;
    ASSERT_TRUE(
        combo.Create(&parent, {10, 10, 110, 32}, kWsChild | kWsVisible | kCbsDropDown, 107));
    Fill(combo);
    EXPECT_EQ(combo.InsertString(0, "60"), 0);
    // An index past the end appends, giving 60, Daily, Weekly, Monthly, Yearly.
    EXPECT_EQ(combo.InsertString(99, "Yearly"), 4);
    EXPECT_EQ(combo.GetCount(), 5);
    // The search ignores case and begins after the given index; starting after 2 it finds nothing,
    // so it doesn't wrap round to the start.
    EXPECT_EQ(combo.FindStringExact(-1, "weekly"), 2);
    EXPECT_EQ(combo.FindStringExact(2, "weekly"), -1);
    combo.SetCurSel(3);
    EXPECT_EQ(combo.GetText(), "Monthly");
    // Choosing an item selects its whole text in the edit, the 7 letters of Monthly.
    EXPECT_EQ(combo.GetEdit()->GetSelStart(), 0);
    EXPECT_EQ(combo.GetEdit()->GetSelEnd(), 7);
    // Removing item 0 moves Monthly from 3 to 2, and the selection moves with it. Deleting the
    // selected item itself then leaves none.
    EXPECT_TRUE(combo.DeleteString(0));
    EXPECT_EQ(combo.GetCurSel(), 2);  // follows its item
    EXPECT_TRUE(combo.DeleteString(2));
    EXPECT_EQ(combo.GetCurSel(), -1);
    EXPECT_FALSE(combo.DeleteString(9));
    EXPECT_EQ(combo.GetLBText(9), "");
    EXPECT_TRUE(parent.notices.empty());  // the program's changes raise nothing
    combo.SetWindowText("IBM");
    EXPECT_EQ(combo.GetText(), "IBM");
}

// The user's choices: the list under the field, the arrow keys in the edit,
// Alt+Down; each tells the parent once.
TEST_F(ComboBoxes, TheUsersSelectionIsTold) {
    ComboBoxWindow combo;
    ASSERT_TRUE(
        combo.Create(&parent, {10, 10, 110, 32}, kWsChild | kWsVisible | kCbsDropDown, 107));
    Fill(combo);
    // A notice carries the control's id in the low 16 bits and the notification code above them.
    const WPARAM changed = 107 | (kCbnSelChange << 16);

    // Commands are the item's index plus 1, since 0 means nothing was chosen; 2 therefore picks
    // Weekly at index 1.
    runner.answer = 2;
    DispatchMouse(combo, kWmLButtonDown, kMkLButton, {95, 5});  // the drop button
    EXPECT_EQ(runner.offered, (std::vector<std::string>{"Daily", "Weekly", "Monthly"}));
    // The list opens at the combo's lower left corner on the screen: the parent's origin, plus the
    // combo's place in it, plus its height of 22.
    EXPECT_EQ(runner.at, (Point{40 + 10, 30 + 10 + 22}));
    EXPECT_EQ(combo.GetCurSel(), 1);
    EXPECT_EQ(combo.GetText(), "Weekly");
    EXPECT_EQ(GetFocus(), combo.GetEdit()->GetHandle());
    EXPECT_EQ(parent.notices, std::vector<WPARAM>{changed});

    DispatchKeyDown(*combo.GetEdit(), kVkDown, false, false);
    EXPECT_EQ(combo.GetText(), "Monthly");
    // Down on the last item changes nothing and sends no notice, so the total is 3: the click, the
    // first Down and the Up.
    DispatchKeyDown(*combo.GetEdit(), kVkDown, false, false);  // the last stays
    DispatchKeyDown(*combo.GetEdit(), kVkUp, false, false);
    EXPECT_EQ(combo.GetCurSel(), 1);
    EXPECT_EQ(parent.notices.size(), 3u);

    runner.answer = 0;  // the list closed without a choice
    runner.checked = 0;
    // The final true is the Alt key, which opens the list instead of moving the selection. The
    // current item, Weekly, is checked under its command 2.
    DispatchKeyDown(*combo.GetEdit(), kVkDown, false, false, true);
    EXPECT_EQ(runner.checked, 2u);
    EXPECT_EQ(combo.GetCurSel(), 1);
    EXPECT_EQ(parent.notices.size(), 3u);

    DispatchMouse(combo, kWmLButtonDown, kMkLButton, {20, 5});  // the edit's part: no list
    EXPECT_EQ(runner.offered.size(), 3u);
}

// Subclassing the edit: the replacement takes the edit's place, text and font.
TEST_F(ComboBoxes, TheEditChildCanBeReplaced) {
    ComboBoxWindow combo;
    ASSERT_TRUE(combo.Create(&parent, {10, 10, 110, 32},
                             kWsChild | kWsVisible | kCbsDropDown | kCbsAutoHScroll, 102));
    LogFont font;
    font.height = -12;
    combo.SendMessage(kWmSetFont, reinterpret_cast<WPARAM>(&font), 0);
    combo.SetWindowText("MSFT");
    EditWindow mine;
    ASSERT_TRUE(combo.ReplaceEdit(mine));
    EXPECT_EQ(combo.GetEdit(), &mine);
    EXPECT_EQ(mine.GetDlgCtrlID(), ComboBoxWindow::kEditId);
    EXPECT_EQ(mine.GetParent(), &combo);
    EXPECT_EQ(mine.GetWindowText(), "MSFT");
    EXPECT_EQ(*mine.GetFont(), font);
    EXPECT_TRUE(mine.GetStyle() & kEsAutoHScroll);
    EXPECT_EQ(combo.GetDlgItem(ComboBoxWindow::kEditId), &mine);
    // One child means the old edit is gone and not merely hidden behind the new one.
    EXPECT_EQ(combo.GetChildren().size(), 1u);
    // An edit that is already in place can't be put in again.
    EXPECT_FALSE(combo.ReplaceEdit(mine));

    ComboBoxWindow list;
    ASSERT_TRUE(
        list.Create(&parent, {10, 40, 110, 62}, kWsChild | kWsVisible | kCbsDropDownList, 3));
    EditWindow other;
    // A drop-down list has no edit child, so there is nothing to replace.
    EXPECT_FALSE(list.ReplaceEdit(other));
    EXPECT_EQ(list.GetEdit(), nullptr);
    Fill(list);
    runner.answer = 3;
    DispatchMouse(list, kWmLButtonDown, kMkLButton, {20, 5});  // anywhere opens a list's list
    EXPECT_EQ(list.GetText(), "Monthly");
    EXPECT_EQ(GetFocus(), list.GetHandle());
    // Without an edit the combo itself has the focus and takes the arrow keys.
    DispatchKeyDown(list, kVkUp, false, false);
    EXPECT_EQ(list.GetText(), "Weekly");
}

}  // namespace
}  // namespace platform::ui
