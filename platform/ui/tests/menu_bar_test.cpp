/*
 * Checks the path from a frame's Menu to the Qt menu bar that shows it, and back. The bar takes
 * its height from the frame's client area. When a Qt menu is about to show, the frame may change
 * the Menu, then item states are asked of the active child's view, the frame and the application's
 * handler, and the Qt actions follow. Triggering an action posts a command, which arrives once the
 * queue is pumped. The tests emit the Qt signals directly, so no menu has to open on screen.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <string>
#include <vector>

#include "platform/ui/gdi/gui_application.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/window/frame_window.h"
#include "platform/ui/window/window_host.h"

namespace platform::ui {
namespace {

// Handles 1 (enabled) and 2 (checked, disabled), logs the menu messages and
// renames item 1 each time the bar opens.
class MenuFrame final : public MdiFrame {
public:
    std::vector<std::string> log;
    std::vector<uint32_t> commands;

protected:
    void OnInitMenu(Menu& menu) override {
        log.push_back("init");
        if (Menu::Item* item = menu.FindItem(1)) item->text = "Renamed";
    }
    void OnInitMenuPopup(Menu&, int32_t position) override {
        log.push_back("popup " + std::to_string(position));
    }
    bool OnUpdateCommandUi(CommandUi& ui) override {
        if (ui.id == 1) ui.Enable();
        if (ui.id == 2) {
            ui.Enable(false);
            ui.Check();
        }
        // Ids other than 1 and 2 stay unhandled here and go on to the application's handler.
        return ui.handled;
    }
    bool OnCommand(uint32_t id) override {
        commands.push_back(id);
        return true;
    }
};

std::unique_ptr<Menu> TwoMenus() {
    // File has four entries, counting the separator at position 2; Help has one. Both popups are
    // moved into the bar, which owns them from then on.
    auto file = std::make_unique<Menu>();
    file->AppendItem(1, "One");
    file->AppendItem(2, "Two");
    file->AppendSeparator();
    file->AppendItem(3, "Nobody's");
    auto help = std::make_unique<Menu>();
    help->AppendItem(4, "About");
    auto bar = std::make_unique<Menu>();
    bar->AppendPopup(std::move(file), "&File");
    bar->AppendPopup(std::move(help), "&Help");
    return bar;
}

QMenuBar* BarOf(const Window& window) {
    // Null when the frame has no menu bar. Look it up again after SetMenu, since the earlier bar
    // may be gone.
    return WidgetOf(window)->findChild<QMenuBar*>();
}

class MenuBars : public ::testing::Test {
protected:
    void SetUp() override { EnsureGuiApplication(); }
    // The handler is application-wide, so one left set would answer for the next test's items.
    void TearDown() override { SetApplicationCommandUiHandler({}); }
};

TEST_F(MenuBars, TheBarTakesTheTopOfTheFrameAboveTheClientArea) {
    MenuFrame frame;
    frame.SetMenu(TwoMenus());
    ASSERT_TRUE(frame.CreateFrame({0, 0, 500, 300}, "Frame", false));
    QMenuBar* bar = BarOf(frame);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->actions().size(), 2);
    EXPECT_EQ(bar->actions()[0]->text(), "&File");
    // Read from the bar rather than fixed, as it depends on the Qt style and font.
    const int32_t height = bar->height();
    EXPECT_GT(height, 0);
    EXPECT_EQ(frame.GetClientRect(), (Rect{0, 0, 500, 300 - height}));
    EXPECT_EQ(frame.ClientOrigin(), (Point{0, height}));
    // The MDI client starts at 0, 0 because its place is counted from the client area, which
    // already begins below the bar.
    EXPECT_EQ(frame.GetMdiClient().GetWindowRectInParent(), (Rect{0, 0, 500, 300 - height}));

    frame.SetMenu(nullptr);
    EXPECT_EQ(BarOf(frame), nullptr);
    EXPECT_EQ(frame.GetClientRect(), (Rect{0, 0, 500, 300}));
}

// Opening a menu: the frame hears kWmInitMenu and kWmInitMenuPopup, the
// items take their states from the command route, and an item nobody claims
// is grayed. A chosen item comes as a posted command.
TEST_F(MenuBars, OpeningAMenuRoutesTheItemsStatesAndChoosingPostsTheCommand) {
    MenuFrame frame;
    frame.SetMenu(TwoMenus());
    ASSERT_TRUE(frame.CreateFrame({0, 0, 500, 300}, "Frame", false));
    SetApplicationCommandUiHandler([](CommandUi& ui) {
        if (ui.id != 4) return false;
        ui.Enable();
        return true;
    });
    QMenu* file = BarOf(frame)->actions()[0]->menu();
    emit file->aboutToShow();
    EXPECT_EQ(frame.log, (std::vector<std::string>{"init", "popup 0"}));
    // Taken after the signal, because opening may change the texts and the number of entries.
    const QList<QAction*> actions = file->actions();
    ASSERT_EQ(actions.size(), 4);
    EXPECT_EQ(actions[0]->text(), "Renamed");
    EXPECT_TRUE(actions[0]->isEnabled());
    EXPECT_FALSE(actions[1]->isEnabled());
    EXPECT_TRUE(actions[1]->isChecked());
    EXPECT_TRUE(actions[2]->isSeparator());
    EXPECT_FALSE(actions[3]->isEnabled()) << "no window claims 3";
    // The state is written to the Menu as well as to the Qt action.
    EXPECT_TRUE(frame.GetMenu()->FindItem(3)->grayed);

    QMenu* help = BarOf(frame)->actions()[1]->menu();
    emit help->aboutToShow();
    EXPECT_TRUE(help->actions()[0]->isEnabled()) << "the application claims 4";

    actions[0]->trigger();
    EXPECT_TRUE(frame.commands.empty()) << "posted, not sent";
    PumpPostedMessages();
    EXPECT_EQ(frame.commands, (std::vector<uint32_t>{1}));
}

// A handler may take an item out of its menu; the items after it still
// take their states, and the menu shows without it.
TEST_F(MenuBars, AnItemItsHandlerRemovesLeavesTheMenu) {
    MenuFrame frame;
    frame.SetMenu(TwoMenus());
    ASSERT_TRUE(frame.CreateFrame({0, 0, 500, 300}, "Frame", false));
    SetApplicationCommandUiHandler([](CommandUi& ui) {
        if (ui.id != 3) return false;
        ui.Remove();
        return true;
    });
    QMenu* file = BarOf(frame)->actions()[0]->menu();
    emit file->aboutToShow();
    const QList<QAction*> actions = file->actions();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(frame.GetMenu()->ItemAt(0)->popup->FindItem(3), nullptr);

    // Item 3 sits in front of item 2, so its removal moves 2 from index 1 to 0; an update that
    // simply stepped on to index 1 would miss it.
    Menu popup;
    popup.AppendItem(3, "Gone");
    popup.AppendItem(2, "Two");
    UpdateMenuItems(frame, popup);
    ASSERT_EQ(popup.GetItemCount(), 1);
    EXPECT_TRUE(popup.ItemAt(0)->checked) << "the item after the removed one";
}

TEST_F(MenuBars, TheActiveChildsViewIsAskedFirst) {
    MenuFrame frame;
    ASSERT_TRUE(frame.CreateFrame({0, 0, 500, 300}, "Frame", false));
    class View final : public Window {
    public:
        // The view is declared last and so goes first, ending its window while child and frame,
        // locals too, still exist.
        ~View() override { DestroyWindow(); }

    protected:
        bool OnUpdateCommandUi(CommandUi& ui) override {
            // False for 2 passes the question on to the frame, which checks that item.
            if (ui.id != 1) return false;
            ui.Enable(false);
            return true;
        }
    };
    MdiChildFrame child;
    ASSERT_TRUE(child.CreateChild(frame, {0, 0, 200, 100}, "Chart"));
    View view;
    ASSERT_TRUE(view.Create(&child, child.GetClientRect(), kWsChild | kWsVisible));
    child.SetActiveView(&view);
    Menu popup;
    popup.AppendItem(1, "One");
    popup.AppendItem(2, "Two");
    UpdateMenuItems(frame, popup);
    EXPECT_TRUE(popup.ItemAt(0)->grayed) << "the view disabled what the frame enables";
    EXPECT_TRUE(popup.ItemAt(1)->checked);
}

}  // namespace
}  // namespace platform::ui
