/*
 * Exercises the control panel inside a real main frame: its bars and layout, the three modes, the
 * splitters, the files for tabs and quick loads, and its drawing. Tests act through window
 * messages, commands and mouse input, then read back rectangles, style bits, profile values or
 * rendered pixels. The panel builds its tabs when the frame is made, from the feed services and
 * the tab file as they are then. A test that changes either has to destroy the frame first and
 * build it again with Remake.
 */
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/ui/gdi/draw_icon.h"
#include "platform/ui/gdi/image_context.h"
#include "platform/ui/gdi/system_colors.h"
#include "platform/ui/gdi/system_fonts.h"
#include "platform/ui/menu_runner.h"
#include "platform/ui/resources/resource_table.h"
#include "platform/ui/system_metrics.h"
#include "plotmere/chart_window/menus/chart_commands.h"
#include "plotmere/charts/tools/line_tool_ids.h"
#include "plotmere/core/series/feed_services.h"
#include "plotmere/core/stream/tagged_file.h"
#include "plotmere/core/stream/tagged_file_replace.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/other/dlg_quick_load_tab.h"
#include "plotmere/shell/frame/command_ids.h"
#include "plotmere/shell/panel/chart_tool_bar_buttons.h"
#include "plotmere/shell/tests/main_frame_fixture.h"
#include "zeb/zeb.h"

namespace fs = std::filesystem;
using namespace platform::ui;

namespace shell_test {
namespace {

std::vector<std::string> Labels(CQuickLoadBar& bar) {
    std::vector<std::string> labels;
    for (int32_t i = 0; i < bar.GetCount(); ++i) labels.push_back(bar.GetButton(i)->label);
    return labels;
}

// The full set in its default order; a tab file that is reset has to come back to exactly this
// list.
const std::vector<std::string> kAllKinds = {
    "SENTIMENT",   "BIAS",   "SETUPS", "TRIGGERS", "TREND",   "MOMENTUM", "VOLUME",
    "SEASONALITY", "SECTOR", "GROUP",  "PAIRS",    "FUTURES", "TICK",     "QBB"};

// A frame whose feed offers intraday bars, remade on demand (after files
// were written for it).
class PanelBodyTest : public MainFrameTest {
protected:
    // The services are set before the base makes the frame, because the tabs and intervals are
    // chosen while it loads.
    void SetUp() override {
        SetFeedServices(ZEB_SERVICE_QUOTES | ZEB_SERVICE_BARS);
        fs::create_directories(UserData());
        MainFrameTest::SetUp();
    }
    // The services and the menu runner are global, so they are put back for the next test, the
    // services after the frame that used them is gone.
    void TearDown() override {
        MainFrameTest::TearDown();
        SetFeedServices(0);
        SetMenuRunner(nullptr);
    }
    // The old frame goes first because closing it can write the tab file, which the new one reads.
    // The fixed size of 1400 by 800 gives the layout tests room and a known client area.
    void Remake() {
        frame.reset();
        frame = std::make_unique<CMainFrame>(*connection, *profile);
        ASSERT_TRUE(frame->LoadFrame());
        frame->MoveWindow({0, 0, 1400, 800});
    }
    CControlPanel& Panel() { return frame->GetControlPanel(); }
    std::string TabsPath() const { return UserData() + "/" + CControlPanel::kTabsFile; }
    std::string QuickLoadsPath() const { return UserData() + "/" + CControlPanel::kQuickLoadsFile; }
};

TEST_F(PanelBodyTest, ShowsItsBarsToolbarAndWorkspaceAsCreated) {
    CControlPanel& panel = Panel();
    EXPECT_EQ(Labels(panel.TabBar()), kAllKinds);
    // Id 3 is the "SENTIMENT" tab, the same id the old tab file further down gives it.
    EXPECT_EQ(panel.TabBar().GetButton(panel.TabBar().GetSelectedIndex())->id, 3);
    EXPECT_EQ(panel.IntervalBar().GetCount(), 12);
    EXPECT_EQ(panel.IntervalBar().GetSelectedIndex(), -1);
    EXPECT_EQ(Labels(panel.ModeBar()), (std::vector<std::string>{"CHARTS", "REPORTS", "PANELS"}));
    EXPECT_EQ(panel.ModeBar().GetSelectedIndex(), 0);
    EXPECT_EQ(panel.ToolBar().GetButtonCount(), 34);
    EXPECT_EQ(panel.IntervalBox().GetCount(), 12);
    EXPECT_EQ(panel.IntervalEdit().GetWindowText(), "Daily");
    EXPECT_NE(panel.SymbolEdit().GetStyle() & kEsUpperCase, 0u);
    EXPECT_EQ(panel.AllBox().GetWindowText(), "All");
    // Compared with the frame instead of with true, as a child of a hidden frame doesn't count as
    // visible.
    EXPECT_TRUE(panel.QuickLoadBar().IsWindowVisible() == frame->IsWindowVisible());
    EXPECT_EQ(panel.GetTopBandHeight(), 2 * panel.GetTabBarHeight());

    // Geometry: the mode bar down the left, the bars right of the navigator.
    const int32_t x0 = panel.GetModeBarWidth() + panel.GetNavigatorWidth() + 6;
    EXPECT_EQ(panel.ModeBar().GetWindowRectInParent().right, panel.GetModeBarWidth());
    EXPECT_EQ(panel.TabBar().GetWindowRectInParent(),
              (Rect{x0, 0, panel.GetClientRect().right, panel.GetTabBarHeight()}));
    EXPECT_EQ(panel.QuickLoadBar().GetWindowRectInParent().top, panel.GetTabBarHeight());
    EXPECT_EQ(panel.ToolBar().GetWindowRectInParent().top, panel.GetTopBandHeight());
    EXPECT_EQ(panel.Tree().GetWindowRectInParent().top,
              panel.GetTabBarHeight() + 2 * panel.GetHeaderHeight());
    EXPECT_EQ(panel.ReportWindow().GetWindowRectInParent().top,
              panel.Tree().GetWindowRectInParent().bottom + 6);

    // The "LIBRARY" band in its red, the splitter raised beside the column.
    const Bitmap shot = panel.RenderClient();
    // Two header bands lie under the tab bar; this is 2 pixels into the second.
    const int32_t bandY = panel.GetTabBarHeight() + panel.GetHeaderHeight() + 2;
    EXPECT_EQ(shot.At(panel.GetModeBarWidth() + 200, bandY), 0x000099u);
    // x0 is the first pixel right of the splitter, so x0 - 6 is its light left edge and x0 - 3 its
    // middle.
    EXPECT_EQ(shot.At(x0 - 6, 400), GetSysColor(kColorBtnHighlight));
    EXPECT_EQ(shot.At(x0 - 3, 400), GetSysColor(kColorBtnFace));
}

TEST_F(PanelBodyTest, WithoutIntradayServiceTheIntradayTabsAreLeftOut) {
    // Without bars two of the 14 tabs go, and the intervals drop from 12 to 4. The tab file is
    // removed after the frame is gone, so neither an earlier file nor one written on closing can
    // supply the tabs.
    SetFeedServices(ZEB_SERVICE_QUOTES);
    frame.reset();
    fs::remove(TabsPath());
    Remake();
    EXPECT_EQ(Panel().TabBar().GetCount(), 12);
    EXPECT_EQ(Panel().TabBar().FindById(CControlPanel::kKindTick), -1);
    EXPECT_EQ(Panel().IntervalBar().GetCount(), 4);
}

TEST_F(PanelBodyTest, ModesSwitchTheRightAreaAndTheMenu) {
    CControlPanel& panel = Panel();
    Menu* chartsMenu = frame->GetMenu();
    // This switch goes straight to the panel as a click on the mode bar would, the later ones come
    // as menu commands through the frame; both ways have to end in the same state.
    panel.SendMessage(panel_msg::kModeClick, CControlPanel::kReportsMode);
    EXPECT_EQ(panel.GetMode(), CControlPanel::kReportsMode);
    EXPECT_EQ(panel.ModeBar().GetSelectedIndex(), 1);
    // The style bit tells the window's own setting and doesn't depend on whether its parent is
    // shown.
    EXPECT_FALSE(frame->GetMdiClient().GetStyle() & kWsVisible);
    EXPECT_FALSE(panel.ToolBar().GetStyle() & kWsVisible);
    const int32_t x0 = panel.GetModeBarWidth() + panel.GetNavigatorWidth() + 6;
    // In reports mode the report window takes the right area; in the other modes it goes back
    // under the tree, at the left edge beside the mode bar.
    EXPECT_EQ(panel.ReportWindow().GetWindowRectInParent().left, x0);
    EXPECT_NE(frame->GetMenu(), chartsMenu);

    frame->SendMessage(kWmCommand, shell_ids::kModePanels);
    EXPECT_EQ(panel.GetMode(), CControlPanel::kPanelsMode);
    EXPECT_TRUE(panel.PanelsView().GetStyle() & kWsVisible);
    EXPECT_EQ(panel.PanelsView().GetWindowRectInParent(),
              (Rect{x0, panel.GetTopBandHeight(), panel.GetClientRect().right,
                    panel.GetClientRect().bottom}));
    EXPECT_EQ(panel.ReportWindow().GetWindowRectInParent().left, panel.GetModeBarWidth());

    frame->SendMessage(kWmCommand, shell_ids::kModeCharts);
    EXPECT_TRUE(frame->GetMdiClient().GetStyle() & kWsVisible);
    EXPECT_FALSE(panel.PanelsView().GetStyle() & kWsVisible);
    // The very same menu object has to come back, not an equal one.
    EXPECT_EQ(frame->GetMenu(), chartsMenu);
}

// View > "Trade Window" is there only with the feed's trade window, checked
// while it shows; without one the item leaves the menu of every mode.
TEST_F(PanelBodyTest, TheTradeWindowItemIsOfferedOnlyWithTheFeedsTradeWindow) {
    // Runs the update pass before looking, since that pass settles the item's state. The pointer
    // belongs to the current frame's menu, so it has to be fetched again after Remake.
    const auto viewItem = [&]() -> const Menu::Item* {
        Menu& view = *frame->GetMenu()->ItemAt(1)->popup;
        UpdateMenuItems(*frame, view);
        return view.FindItem(shell_ids::kShowTradeWindow);
    };
    EXPECT_EQ(viewItem(), nullptr);
    // A neighbouring item is still found, so the missing one was taken out by itself and the View
    // menu is intact.
    EXPECT_NE(frame->GetMenu()->ItemAt(1)->popup->FindItem(shell_ids::kSingleTabLine), nullptr);
    Panel().SetMode(CControlPanel::kReportsMode);
    EXPECT_EQ(viewItem(), nullptr) << "the Reports menu";

    SetFeedServices(ZEB_SERVICE_QUOTES | ZEB_SERVICE_BARS | ZEB_SERVICE_TRADE_WINDOW);
    Remake();
    const Menu::Item* item = viewItem();
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->grayed);
    EXPECT_TRUE(item->checked);
    frame->SendMessage(kWmCommand, shell_ids::kShowTradeWindow);
    // Asked for afresh, so that the check mark reflects the command just sent.
    EXPECT_FALSE(viewItem()->checked);
}

TEST_F(PanelBodyTest, SplittersDragWithinTheirLimits) {
    CControlPanel& panel = Panel();
    // Two pixels inside the 6 pixel splitter, so the press catches it.
    const int32_t splitterX = panel.GetModeBarWidth() + panel.GetNavigatorWidth() + 2;
    DispatchMouse(panel, kWmLButtonDown, kMkLButton, {splitterX, 300});
    DispatchMouse(panel, kWmMouseMove, kMkLButton, {splitterX + 50, 300});
    // The width follows the distance dragged: 288 at the start plus 50 gives 338.
    EXPECT_EQ(panel.GetNavigatorWidth(), 338);
    EXPECT_EQ(panel.TabBar().GetWindowRectInParent().left, panel.GetModeBarWidth() + 338 + 6);
    // Far outside on either side the width is clamped, to the client width less 12 on the right
    // and to 6 on the left, so the splitter can still be caught.
    DispatchMouse(panel, kWmMouseMove, kMkLButton, {5000, 300});
    EXPECT_EQ(panel.GetNavigatorWidth(), panel.GetClientRect().Width() - 12);
    DispatchMouse(panel, kWmMouseMove, kMkLButton, {-9000, 300});
    EXPECT_EQ(panel.GetNavigatorWidth(), 6);
    DispatchMouse(panel, kWmLButtonUp, 0, {-9000, 300});
    // The button is up, so this move has to change nothing.
    DispatchMouse(panel, kWmMouseMove, 0, {splitterX + 200, 300});
    EXPECT_EQ(panel.GetNavigatorWidth(), 6);

    // At the least width of 6 the splitter sits just there; dragging by 282 from it gives 6 + 282
    // = 288, the starting width again.
    const int32_t narrowX = panel.GetModeBarWidth() + 6 + 2;
    DispatchMouse(panel, kWmLButtonDown, kMkLButton, {narrowX, 300});
    DispatchMouse(panel, kWmMouseMove, kMkLButton, {narrowX + 282, 300});
    DispatchMouse(panel, kWmLButtonUp, 0, {narrowX + 282, 300});
    EXPECT_EQ(panel.GetNavigatorWidth(), 288);
    const int32_t treeBottom = panel.Tree().GetWindowRectInParent().bottom;
    // Three pixels below the tree is the middle of the splitter between tree and reports. It has
    // the same limits: a height of at least 6 above, and 12 pixels left free below.
    DispatchMouse(panel, kWmLButtonDown, kMkLButton, {100, treeBottom + 3});
    DispatchMouse(panel, kWmMouseMove, kMkLButton, {100, treeBottom + 3 - 1000});
    EXPECT_EQ(panel.GetTreeHeight(), 6);
    DispatchMouse(panel, kWmMouseMove, kMkLButton, {100, 5000});
    EXPECT_EQ(panel.Tree().GetWindowRectInParent().bottom, panel.GetClientRect().bottom - 12);
    DispatchMouse(panel, kWmLButtonUp, 0, {100, 5000});
}

TEST_F(PanelBodyTest, ReorderedTabsPersistAndAFileLackingTickIsReset) {
    CQuickLoadBar& tabs = Panel().TabBar();
    tabs.Swap(0, 1);
    // Destroying the frame is what saves the new order; the remade frame then reads it from the
    // file.
    frame.reset();
    ASSERT_TRUE(fs::exists(TabsPath()));
    Remake();
    EXPECT_EQ(Panel().TabBar().GetButton(0)->label, "BIAS");
    EXPECT_FALSE(fs::exists(QuickLoadsPath()));  // nothing changed there

    // An old tab file: no FUTURES or TICK, a quick load among the tabs.
    frame.reset();
    // Written while no frame exists, so a closing panel can't overwrite it and the next one finds
    // it on loading.
    ASSERT_TRUE(WriteTaggedFileReplacing(TabsPath(), [](CTaggedFile& f) {
        f.WriteInt(100, 1000);
        CQuickLoadBar old;
        old.Add(1, 114, 0x800080, "TREND", 14);
        old.Add(3, 111, 0x800080, "SENTIMENT", 14);
        old.Add(120, CQuickLoadBar::kTipFromText, 0xFF6666, "Mine", 0);
        // Index 2 is the button just added with id 120. On loading it has to move to the quick
        // load bar with its id and path, while the tabs return to the full default list.
        old.SetItem(2, 0xFF6666, "Mine", "/data/mine.pmw");
        old.Save(f);
    }));
    Remake();
    EXPECT_EQ(Labels(Panel().TabBar()), kAllKinds);
    ASSERT_EQ(Panel().QuickLoadBar().GetCount(), 1);
    EXPECT_EQ(Panel().QuickLoadBar().GetButton(0)->id, 120);
    EXPECT_EQ(Panel().QuickLoadBar().GetButton(0)->tipText, "/data/mine.pmw");
}

TEST_F(PanelBodyTest, QuickLoadsAreAddedEditedAndRemovedThroughTheirDialog) {
    modal.script = [](dialogs::FakeControls& c) {
        c.SetText(CDlgQuickLoadTab::kIdLabel, "Semis");
        c.SetText(CDlgQuickLoadTab::kIdWorkspace, "/data/semis.pmw");
        c.Click(dialogs::kIdOk);
    };
    // The script is in place before the command, which opens the dialog and returns once it is
    // closed.
    frame->SendMessage(kWmCommand, panel_cmd::kAddQuickLoad);
    CQuickLoadBar& loads = Panel().QuickLoadBar();
    ASSERT_EQ(loads.GetCount(), 1);
    EXPECT_EQ(loads.GetButton(0)->id, 100);
    EXPECT_EQ(loads.GetButton(0)->tipStringId, CQuickLoadBar::kTipFromText);
    EXPECT_EQ(loads.GetButton(0)->tipText, "/data/semis.pmw");
    EXPECT_EQ(loads.GetButton(0)->color, 0xFF6666u);
    // The file is there while the frame still lives, and the bar no longer counts as modified: an
    // added quick load is saved at once, not on closing.
    ASSERT_TRUE(fs::exists(QuickLoadsPath()));
    EXPECT_FALSE(loads.IsModified());

    // A right click on it remembers it for Remove.
    struct Choosing final : MenuRunner {
        uint32_t answer = 0;
        // Stands in for the user's choice by returning the preset command without showing a menu.
        uint32_t Track(const Menu&, uint32_t, Point, WindowHandle) override { return answer; }
    } runner;
    runner.answer = panel_cmd::kRemoveQuickLoad;
    SetMenuRunner(&runner);
    Panel().SendMessage(panel_msg::kQuickLoadRightClick, 0, 0);
    // Lets messages that are still queued run, so the chosen command has taken effect before the
    // bar is counted.
    Pump();
    EXPECT_EQ(loads.GetCount(), 0);
}

TEST_F(PanelBodyTest, QuickLoadsAndSingleTabLineToggleTheTopBand) {
    CControlPanel& panel = Panel();
    frame->SendMessage(kWmCommand, shell_ids::kShowQuickLoads);
    EXPECT_FALSE(panel.QuickLoadsShown());
    EXPECT_EQ(panel.GetTopBandHeight(), panel.GetTabBarHeight());
    // The toggle is stored in the profile as it happens, with 0 for hidden.
    EXPECT_EQ(profile->GetInt("SETTINGS", "SHOWQUICKLOADS"), 0);
    // Shown again first, as the single line has to hold tabs and quick loads side by side.
    frame->SendMessage(kWmCommand, shell_ids::kShowQuickLoads);
    frame->SendMessage(kWmCommand, shell_ids::kSingleTabLine);
    EXPECT_EQ(panel.GetTopBandHeight(), panel.GetTabBarHeight());
    const Rect tabs = panel.TabBar().GetWindowRectInParent();
    // 14 tabs want more than the line: they give way to two quick loads.
    const int32_t least = 2 * (96 + 14);
    EXPECT_EQ(tabs.Width(), panel.GetClientRect().right - tabs.left - least - 6);
    EXPECT_EQ(panel.QuickLoadBar().GetWindowRectInParent().Width(), least);
    EXPECT_EQ(panel.QuickLoadBar().GetWindowRectInParent().left, tabs.right + 6);
    EXPECT_EQ(panel.QuickLoadBar().GetWindowRectInParent().top, 0);
    EXPECT_EQ(profile->GetInt("SETTINGS", "SINGLETABLINE"), 1);
}

TEST_F(PanelBodyTest, ToolBarMarksCheckedEnabledButtonsAndShowsTheLineTool) {
    CControlPanel& panel = Panel();
    CPanelToolBar& bar = panel.ToolBar();
    // Both buttons are checked but one is also disabled, which shows that the marker needs both
    // states.
    panel.CheckToolButton(chart_ids::kCandles, true);
    panel.CheckToolButton(chart_ids::kCrosshairs, true);
    panel.EnableToolButton(chart_ids::kCrosshairs, false);
    const Bitmap shot = bar.RenderClient();
    const Rect candles = bar.GetItemRect(bar.CommandToIndex(chart_ids::kCandles));
    const Rect cross = bar.GetItemRect(bar.CommandToIndex(chart_ids::kCrosshairs));
    EXPECT_EQ(shot.At(candles.left + 5, candles.top + 5), CPanelToolBar::kMarkerColor);
    EXPECT_NE(shot.At(cross.left + 5, cross.top + 5), CPanelToolBar::kMarkerColor);

    // The states are kept from before the call, so the separators, which have command 0, can be
    // compared with what they were.
    std::vector<uint8_t> before;
    for (int32_t i = 0; i < bar.GetButtonCount(); ++i) before.push_back(bar.GetButton(i)->state);
    bar.EnableAllButtons(false);
    for (int32_t i = 0; i < bar.GetButtonCount(); ++i) {
        const TbButton& button = *bar.GetButton(i);
        if (button.command == 0) {
            EXPECT_EQ(button.state, before[static_cast<size_t>(i)]) << i;  // separators untouched
        } else {
            EXPECT_EQ(button.state & kTbStateEnabled, 0) << i;
        }
    }
    EXPECT_EQ(bar.GetButton(bar.CommandToIndex(kCmdLineTools))->image, 25);
}

TEST_F(PanelBodyTest, PanelsViewShowsComingSoonAndItsCross) {
    CPanelView& view = Panel().PanelsView();
    frame->SendMessage(kWmCommand, shell_ids::kModePanels);
    const Bitmap shot = view.RenderClient();
    const Rect client = view.GetClientRect();
    // Three pixels in from the corner is clear of both strokes of the cross, while the middle of
    // the width and of the height each fall on one, drawn in black.
    EXPECT_EQ(shot.At(3, 3), CPanelView::kBackground);
    EXPECT_EQ(shot.At(client.Width() / 2, 3), 0u);
    EXPECT_EQ(shot.At(3, client.Height() / 2), 0u);
    bool ink = false;
    // Any pixel off the background in this stretch counts as text, so the test doesn't depend on
    // the shapes of a font.
    for (int32_t x = 10; x < 40; ++x) ink = ink || shot.At(x, 16) != CPanelView::kBackground;
    EXPECT_TRUE(ink);
}

// The "Line Tools" drop-down's items as a runner that keeps the pictures of
// the owner-drawn items shows them.
TEST_F(PanelBodyTest, LineToolItemsAreMeasuredAndDrawnByThePanel) {
    AddLineToolNames(ResourceTable::Instance());
    struct Picturing final : MenuRunner {
        // Draws each item plain and selected while the menu is still being tracked and its owner
        // can answer, then returns 0 for no choice.
        uint32_t Track(const Menu& menu, uint32_t, Point, WindowHandle owner) override {
            for (int32_t i = 0; i < menu.GetItemCount(); ++i) {
                normal.push_back(DrawOwnerDrawnItem(*menu.ItemAt(i), owner, false));
                selected.push_back(DrawOwnerDrawnItem(*menu.ItemAt(i), owner, true));
            }
            return 0;
        }
        std::vector<Bitmap> normal, selected;
    } runner;
    SetMenuRunner(&runner);
    Menu menu;
    menu.AppendOwnerDrawItem(kToolPointer, kToolPointer - 13975);
    menu.AppendOwnerDrawItem(kToolTrendLine, kToolTrendLine - 13975);
    TrackPopupMenu(menu, kTpmReturnCmd, {}, Panel());
    // Checked with an assert because the code below takes both items by index.
    ASSERT_EQ(runner.selected.size(), 2u);

    // The 1 by 1 context serves only to measure text in the menu font.
    ImageContext expected(1, 1);
    expected.SelectFont(GetMenuFont());
    const Size text = expected.GetTextExtent("Trend Line");
    const Bitmap& item = runner.selected[1];
    // The name starts at x = 18, after the 16 pixel image column and a gap of 2, so an item is as
    // wide as its text plus 18. Its height is the largest of the text, the image's 16 and the
    // system's menu height.
    ASSERT_EQ(item.Width(), text.cx + 18);
    ASSERT_EQ(item.Height(), std::max({text.cy, 16, GetSystemMetrics(kSmCyMenu)}));
    EXPECT_EQ(runner.selected[0].Width(), expected.GetTextExtent("Pointer").cx + 18);

    // The same item painted by hand: the image centred in the left column on
    // the menu colour, the rest highlighted with the name at (18, 2).
    const auto paint = [&](bool selectedItem) {
        ImageContext dc(item.Width(), item.Height(), GetSysColor(kColorMenu));
        dc.FillSolidRect({16, 0, item.Width(), item.Height()},
                         GetSysColor(selectedItem ? kColorHighlight : kColorMenu));
        const Bitmap image = Panel().ToolBar().GetImageList().GetImage(26);
        // Centred by half the spare height: a 16 pixel image in a 20 pixel item would start at y =
        // 2.
        DrawIcon(dc, 0, (item.Height() - image.Height()) / 2, image);
        dc.SelectFont(GetMenuFont());
        dc.SetTextColor(GetSysColor(selectedItem ? kColorHighlightText : kColorMenuText));
        dc.SetBkMode(kTransparent);
        dc.TextOut(18, 2, "Trend Line");
        return dc.ToBitmap();
    };
    const Bitmap selectedByHand = paint(true);
    EXPECT_EQ(item, selectedByHand);
    EXPECT_EQ(runner.normal[1], paint(false));
    // The highlight starts at x = 16, the image's column keeps the menu colour.
    EXPECT_EQ(item.At(16, 0), GetSysColor(kColorHighlight));
    EXPECT_EQ(item.At(15, 0), GetSysColor(kColorMenu));
    // Matching pictures could both lack the image or the name, for example if the strings were
    // missing, so each area is also searched for pixels that differ from its background.
    bool imageShown = false, textShown = false;
    for (int32_t y = 0; y < item.Height(); ++y) {
        for (int32_t x = 0; x < 16; ++x) imageShown |= item.At(x, y) != GetSysColor(kColorMenu);
        for (int32_t x = 18; x < item.Width(); ++x) {
            textShown |= item.At(x, y) != GetSysColor(kColorHighlight);
        }
    }
    EXPECT_TRUE(imageShown);
    EXPECT_TRUE(textShown);
}

}  // namespace
}  // namespace shell_test
