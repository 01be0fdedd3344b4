/*
 * Checks how frame windows route commands, size their children and keep their placement, and how
 * popup menus report a choice. A command sent to the main frame goes first to the active child's
 * view, then to the child, the main frame and the application handler, stopping at the first that
 * returns true. ScriptedMenu, installed through SetMenuRunner, answers in place of a person. Both
 * hooks outlast a call, so the Frames fixture clears the command handler after each test and the
 * menu tests reset the runner themselves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/gdi/gui_application.h"
#include "platform/ui/menu_runner.h"
#include "platform/ui/window/frame_window.h"
#include "platform/ui/window/window_host.h"
#include "platform/ui/window/window_placement.h"

namespace platform::ui {
namespace {

// Handles the commands it is given and logs every one offered to it.
template <class Base>
class Handler : public Base {
public:
    Handler(std::string name, std::vector<std::string>& log, std::vector<uint32_t> handles)
        : m_name(std::move(name)), m_log(log), m_handles(std::move(handles)) {}
    // Destroys the window while this class's members still exist, so a command arriving meanwhile
    // can still be logged; from a base destructor, OnCommand would no longer be reached. The
    // this-> is needed because Base is a template parameter.
    ~Handler() override { this->DestroyWindow(); }

protected:
    bool OnCommand(uint32_t id) override {
        m_log.push_back(m_name + ":" + std::to_string(id));
        return std::find(m_handles.begin(), m_handles.end(), id) != m_handles.end();
    }

private:
    std::string m_name;
    // Shared by the handlers of one test, so the order across windows shows. It is a reference, so
    // a test declares the log before its handlers and it outlives them.
    std::vector<std::string>& m_log;
    std::vector<uint32_t> m_handles;
};

class Frames : public ::testing::Test {
protected:
    void SetUp() override { EnsureGuiApplication(); }
    // An installed handler may refer to a test's locals, so it must be gone before the next test
    // sends a command.
    void TearDown() override { SetApplicationCommandHandler({}); }
};

TEST_F(Frames, CommandsGoToTheViewThenTheFramesThenTheApplication) {
    std::vector<std::string> log;
    Handler<MdiFrame> main("main", log, {3});
    ASSERT_TRUE(main.CreateFrame({0, 0, 800, 600}, "PlotmereRT", false));
    Handler<MdiChildFrame> child("child", log, {2});
    ASSERT_TRUE(child.CreateChild(main, {10, 10, 310, 210}, "Chart"));
    Handler<Window> view("view", log, {1});
    ASSERT_TRUE(view.Create(&child, child.GetClientRect(), kWsChild | kWsVisible));
    child.SetActiveView(&view);
    SetApplicationCommandHandler([&](uint32_t id) {
        log.push_back("app:" + std::to_string(id));
        return id == 4;
    });

    // Commands 1 to 4 each have one taker, one step further along the route; 5 has none and passes
    // all four. That makes 1 + 2 + 3 + 4 + 4 = 14 entries.
    for (uint32_t id : {1u, 2u, 3u, 4u, 5u}) main.SendMessage(kWmCommand, id);
    EXPECT_EQ(log, (std::vector<std::string>{"view:1", "view:2", "child:2", "view:3", "child:3",
                                             "main:3", "view:4", "child:4", "main:4", "app:4",
                                             "view:5", "child:5", "main:5", "app:5"}));
    // The result tells the sender whether anyone took the command: 1 if so, 0 if not.
    EXPECT_EQ(main.SendMessage(kWmCommand, 5), 0);
    EXPECT_EQ(main.SendMessage(kWmCommand, 1), 1);
}

TEST_F(Frames, MaximisedChildFillsTheClientAndKeepsItsPlacement) {
    MdiFrame main;
    ASSERT_TRUE(main.CreateFrame({0, 0, 800, 600}, "PlotmereRT", false));
    MdiChildFrame first, second;
    ASSERT_TRUE(first.CreateChild(main, {10, 20, 310, 220}, "One"));
    ASSERT_TRUE(second.CreateChild(main, {30, 40, 330, 240}, "Two"));
    EXPECT_EQ(main.MdiGetActive(), &second);
    // The child is 300 by 200 outside, so its frame and caption take 8 across and 26 down.
    EXPECT_EQ(first.GetClientRect(), (Rect{0, 0, 292, 174}));

    first.Maximize();
    EXPECT_TRUE(first.IsZoomed());
    EXPECT_EQ(first.GetClientRect(), main.GetMdiClient().GetClientRect());
    const WindowPlacement placement = first.GetWindowPlacement();
    EXPECT_EQ(placement.showCmd, kSwShowMaximized);
    EXPECT_EQ(placement.normalPosition, (Rect{10, 20, 310, 220}));
    // A maximised child follows the main frame's new size without a call of its own.
    main.MoveWindow({0, 0, 900, 700});
    EXPECT_EQ(first.GetClientRect(), main.GetMdiClient().GetClientRect());

    // The placement carries the first child's normal position too, so restoring puts the second at
    // {10, 20, 310, 220} and not back at its own {30, 40, 330, 240}.
    second.SetWindowPlacement(placement);
    EXPECT_TRUE(second.IsZoomed());
    second.Restore();
    EXPECT_EQ(second.GetWindowRectInParent(), (Rect{10, 20, 310, 220}));

    // When the active child goes, the remaining one becomes active.
    second.DestroyWindow();
    EXPECT_EQ(main.MdiGetActive(), &first);
}

// The main frame's placement goes to the profile as 44 bytes and comes back.
TEST_F(Frames, TheMainFrameMaximisesOntoTheScreenAndItsPlacementRoundTrips) {
    MdiFrame main;
    ASSERT_TRUE(main.CreateFrame({20, 30, 620, 430}, "PlotmereRT", false));
    main.Maximize();
    EXPECT_EQ(main.GetWindowRect(), ScreenWorkArea());
    EXPECT_NE(main.GetStyle() & kWsCaption, 0u);  // a top-level frame keeps its caption
    // Taken while maximised, the bytes still hold the normal rectangle. The second frame starts at
    // 100 by 100, so the rectangle it restores to can only have come from them.
    const auto bytes = main.GetWindowPlacement().ToBytes();

    MdiFrame restored;
    ASSERT_TRUE(restored.CreateFrame({0, 0, 100, 100}, "PlotmereRT", false));
    restored.SetWindowPlacement(*WindowPlacement::FromBytes(bytes.data(), bytes.size()));
    EXPECT_TRUE(restored.IsZoomed());
    restored.Restore();
    EXPECT_EQ(restored.GetWindowRect(), (Rect{20, 30, 620, 430}));
    EXPECT_EQ(restored.GetMdiClient().GetClientRect(), restored.GetClientRect());
}

TEST(WindowPlacementRecord, FortyFourLittleEndianBytesRoundTrip) {
    WindowPlacement p;
    p.showCmd = kSwShowMaximized;
    // Values chosen so that single bytes reveal the layout of 4-byte fields. The normal rectangle
    // starts at byte 28, so its bottom is at 40: 0x12345 is stored as 45 23 01 00, which puts 0x45
    // at 40 and 0x01 at 42.
    p.normalPosition = {-5, 6, 700, 0x12345};
    const auto bytes = p.ToBytes();
    EXPECT_EQ(bytes[0], 44);
    EXPECT_EQ(bytes[8], 3);
    EXPECT_EQ(bytes[12], 0xFF);  // min position x = -1
    EXPECT_EQ(bytes[28], 0xFB);  // normal left = -5
    EXPECT_EQ(bytes[40], 0x45);
    EXPECT_EQ(bytes[42], 0x01);
    EXPECT_EQ(WindowPlacement::FromBytes(bytes.data(), bytes.size()), p);
    EXPECT_FALSE(WindowPlacement::FromBytes(bytes.data(), 43));
    // The right size is not enough: the length stored in the first field must also be 44.
    auto wrong = bytes;
    wrong[0] = 40;
    EXPECT_FALSE(WindowPlacement::FromBytes(wrong.data(), wrong.size()));
}

// Returns its choice without looking at the item's state, so refusing a grayed item is left to
// TrackPopupMenu. The seen list grows over several runs, while at and flags keep only the last
// one.
class ScriptedMenu final : public MenuRunner {
public:
    uint32_t choice = 0;
    std::vector<std::string> seen;
    Point at;
    uint32_t flags = 0;
    uint32_t Track(const Menu& menu, uint32_t trackFlags, Point screen, WindowHandle) override {
        at = screen;
        flags = trackFlags;
        for (int32_t i = 0; i < menu.GetItemCount(); ++i) {
            const Menu::Item& item = *menu.ItemAt(i);
            seen.push_back(item.text + (item.checked ? "+" : "") + (item.grayed ? "~" : ""));
        }
        return choice;
    }
};

TEST_F(Frames, PopupMenusReportOrSendTheChoiceButNeverAGrayedItem) {
    std::vector<std::string> log;
    Handler<Window> owner("owner", log, {10, 11});
    ASSERT_TRUE(owner.Create(nullptr, {0, 0, 10, 10}, 0));
    Menu menu;
    menu.AppendItem(10, "Bars");
    menu.AppendItem(11, "Close Chart");
    menu.CheckItem(10, true);
    menu.EnableItem(11, false);
    ScriptedMenu runner;
    SetMenuRunner(&runner);

    runner.choice = 10;
    // With kTpmReturnCmd the id is returned and the owner hears nothing; without it the owner is
    // sent the command and the result is just 1.
    EXPECT_EQ(TrackPopupMenu(menu, kTpmReturnCmd, {}, owner), 10u);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(TrackPopupMenu(menu, kTpmRightButton, {}, owner), 1u);
    EXPECT_EQ(log, std::vector<std::string>{"owner:10"});
    // The runner does hand back 11; the 0 comes from the item being grayed.
    runner.choice = 11;
    EXPECT_EQ(TrackPopupMenu(menu, kTpmReturnCmd, {}, owner), 0u);
    EXPECT_EQ(runner.seen.front(), "Bars+");
    EXPECT_EQ(runner.seen.back(), "Close Chart~");
    SetMenuRunner(nullptr);
    EXPECT_EQ(TrackPopupMenu(menu, kTpmReturnCmd, {}, owner), 0u);  // headless: nothing chosen
}

// The menu key gives no point: a context menu then opens at the window's
// client corner; a click's point is kept.
TEST_F(Frames, ContextMenusFromTheKeyboardOpenAtTheClientCorner) {
    std::vector<std::string> log;
    Handler<Window> top("top", log, {});
    ASSERT_TRUE(top.Create(nullptr, {40, 30, 340, 230}, 0));
    Handler<Window> view("view", log, {7});
    ASSERT_TRUE(view.Create(&top, {15, 25, 115, 125}, kWsChild | kWsVisible));
    Menu menu;
    menu.AppendItem(7, "Symbol Lock");
    ScriptedMenu runner;
    runner.choice = 7;
    SetMenuRunner(&runner);

    EXPECT_EQ(TrackContextMenu(menu, {-1, -1}, view), 1u);
    // A default Point is the client origin, which ClientToScreen converts in place. The window's
    // offset keeps the corner away from {0, 0}, so the comparison could not pass on two untouched
    // points.
    Point corner;
    view.ClientToScreen(corner);
    EXPECT_EQ(runner.at, corner);
    EXPECT_NE(corner, (Point{0, 0}));
    // The flags lack kTpmReturnCmd, so the choice reaches the view as a command.
    EXPECT_EQ(runner.flags, kTpmRightButton);
    EXPECT_EQ(log, std::vector<std::string>{"view:7"});

    EXPECT_EQ(TrackContextMenu(menu, {200, 150}, view), 1u);
    EXPECT_EQ(runner.at, (Point{200, 150}));
    SetMenuRunner(nullptr);
}

}  // namespace
}  // namespace platform::ui
