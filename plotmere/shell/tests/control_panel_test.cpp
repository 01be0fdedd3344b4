/*
 * Drives the main frame's control panel through menu commands, start-up calls and idle passes,
 * then checks the workspace, the toolbar and the profile that result. Child windows come from view
 * kinds installed in a shared table, so a test that installs real views also empties their entries
 * again. The current symbol likewise reaches windows through a replaceable service, which has to
 * be set before a workspace is opened or a symbol is applied. Most tests use recording chart views
 * that log what they are told; the start-up tests at the end install the real chart instead.
 * Dialogs are answered by callbacks, set before the command that raises them.
 */
#include <filesystem>

#include "platform/ui/gdi/image_context.h"
#include "plotmere/chart_window/chart/chart_view_kind.h"
#include "plotmere/chart_window/chart/chart_wnd.h"
#include "plotmere/chart_window/menus/chart_commands.h"
#include "plotmere/chart_window/panes/bar_pane.h"
#include "plotmere/charts/view/child_view_kinds.h"
#include "plotmere/dialogs/other/dlg_ask_again.h"
#include "plotmere/dialogs/settings/dlg_settings.h"
#include "plotmere/shell/frame/command_ids.h"
#include "plotmere/shell/templates/builtin_templates.h"
#include "plotmere/shell/tests/main_frame_fixture.h"
#include "plotmere/shell/tests/workspace_test_support.h"
#include "plotmere/windows/install_market_windows.h"
#include "plotmere/windows/level2/level2_wnd.h"
#include "plotmere/windows/sheet/quote_sheet_wnd.h"

namespace fs = std::filesystem;
using namespace platform::ui;

namespace shell_test {
namespace {

// The main frame's workspace, driven through the menu's commands, with a
// chart view installed.
class ControlPanelTest : public MainFrameTest {
protected:
    // The folder has to exist before a test saves a workspace file into it. The service looks up
    // `frame` on each call instead of keeping the panel, so it goes on working after a test
    // destroys the frame and builds another.
    void SetUp() override {
        MainFrameTest::SetUp();
        fs::create_directories(UserData());
        GetViewServices().currentSymbol = [this] {
            return frame->GetControlPanel().GetCurrentSymbol();
        };
    }

    CWorkspaceManager& Workspace() { return frame->GetControlPanel().Workspace(); }
    // False both when nothing handles the command and when its handler disables it, so a failed
    // expectation does not tell which of the two happened.
    bool Enabled(uint32_t id) {
        CommandUi ui{id};
        return frame->RouteCommandUi(ui) && ui.enabled;
    }
    LRESULT Command(uint32_t id) { return frame->SendMessage(kWmCommand, id); }

    // Declared before `charts`, which is built from this and `nextId`: members are constructed in
    // order of declaration and destroyed in reverse.
    std::vector<std::string> log;
    int32_t nextId = 1;
    ScopedRecordViews charts{kViewKindChart, log, nextId};
};

TEST_F(ControlPanelTest, TheFirstSymbolIsTheNewestOfTheHistoryElsePlmt) {
    EXPECT_EQ(frame->GetControlPanel().GetCurrentSymbol().symbol, "PLMT");
    EXPECT_EQ(frame->GetControlPanel().GetCurrentSymbol().interval, -1);
    // The old frame goes first, so nothing it does while closing can come after the two history
    // entries, and the new frame is built with them already in the profile. IBM under "Sym 1"
    // counts as newer than MSFT under "Sym 2".
    frame.reset();
    profile->SetString("SymbolMRU", "Sym 1", "IBM");
    profile->SetString("SymbolMRU", "Sym 2", "MSFT");
    frame = std::make_unique<CMainFrame>(*connection, *profile);
    ASSERT_TRUE(frame->LoadFrame());
    EXPECT_EQ(frame->GetControlPanel().GetCurrentSymbol().symbol, "IBM");

    frame->GetControlPanel().OpenInitialWorkspace();
    ASSERT_EQ(Workspace().ChildrenBackToFront().size(), 1u);
    // The whole log is compared, so the order counts (layout first, then symbol) and one call too
    // many fails as well. The leading 1 is the view's id, taken from `nextId`.
    EXPECT_EQ(log, (std::vector<std::string>{"1:default layout", "1:symbol IBM -1 0 forced"}));
    EXPECT_FALSE(Workspace().IsModified());
}

TEST_F(ControlPanelTest, WorkspaceCommandsFromTheMenu) {
    EXPECT_TRUE(Enabled(shell_ids::kNewChart));
    EXPECT_FALSE(Enabled(shell_ids::kNewLevel2)) << "no level-2 views in this build";
    EXPECT_FALSE(Enabled(shell_ids::kWindowCascade)) << "no windows";
    EXPECT_TRUE(Enabled(shell_ids::kSettings));
    EXPECT_TRUE(Enabled(shell_ids::kSaveWorkspace));

    EXPECT_EQ(Command(shell_ids::kNewChart), 1);
    EXPECT_EQ(Command(shell_ids::kNewChart), 1);
    EXPECT_TRUE(Enabled(shell_ids::kWindowTileVertically));
    EXPECT_EQ(Command(shell_ids::kWindowTileVertically), 1);
    const Rect client = frame->GetMdiClient().GetClientRect();
    // With two charts, the front one gets the left half at full height. The width is an integer
    // division: a client area 801 wide would give 400.
    EXPECT_EQ(Workspace().ChildrenFrontToBack()[0]->GetWindowRectInParent(),
              (Rect{0, 0, client.Width() / 2, client.Height()}));

    const std::string path = UserData() + "/Mine.pmw";
    // The callback stays set after the save, so the later open is answered with the same path.
    dialogs.prompt = [&](FileDialogRequest& request) {
        EXPECT_EQ(request.filter, "Plotmere Workspace (*.pmw)|*.pmw|All Files (*.*)|*.*||");
        request.path = path;
        return kIdOk;
    };
    EXPECT_EQ(Command(shell_ids::kSaveWorkspace), 1);
    EXPECT_TRUE(fs::exists(path));
    EXPECT_EQ(Workspace().GetTitle(), "Workspace: Mine");

    // The level-2 command, sent anyway, says there is none.
    EXPECT_EQ(Command(shell_ids::kNewLevel2), 1);
    EXPECT_EQ(dialogs.messages,
              (std::vector<std::string>{
                  "Level2 windows are not available in this version of Plotmere."}));

    // Asked whether to save, with the box to stop the question: No.
    modal.script = [](dialogs::FakeControls& c) {
        EXPECT_EQ(c.Decl().templateId, CDlgAskAgain::IDD);
        c.Click(CDlgAskAgain::kIdNo);
    };
    // The counts tell the steps apart: two charts were saved, New Workspace leaves one, and
    // opening the file brings back two.
    EXPECT_EQ(Command(shell_ids::kNewWorkspace), 1);
    EXPECT_EQ(Workspace().ChildrenBackToFront().size(), 1u);
    EXPECT_EQ(Command(shell_ids::kOpenWorkspace), 1);
    EXPECT_EQ(Workspace().ChildrenBackToFront().size(), 2u);
    EXPECT_EQ(Workspace().GetPath(), path);
    // The views take the current symbol after the open.
    for (CBaseFrame* child : Workspace().ChildrenBackToFront()) {
        // The cast is unchecked and relies on each child being one of the recording views that the
        // fixture installed for the chart kind.
        EXPECT_EQ(static_cast<RecordView*>(child->GetView())->broadcasts.back().first,
                  kBroadcastApplySymbol);
    }

    // Replaces the script that answered No, which looks for a different dialog template. Clicking
    // the data window box and then OK has to end as 1 in the profile.
    modal.script = [](dialogs::FakeControls& c) {
        EXPECT_EQ(c.GetCaption(), "Settings");
        c.Click(CDlgSettings::kIdDataWindow);
        c.Click(kIdOk);
    };
    EXPECT_EQ(Command(shell_ids::kSettings), 1);
    EXPECT_EQ(modal.shown.back(), CDlgSettings::IDD);
    EXPECT_EQ(profile->GetInt("SETTINGS", "DATAWINDOW"), 1);

    Menu& fileMenu = *frame->GetMenu()->ItemAt(0)->popup;
    Workspace().RecentFiles().UpdateMenu(fileMenu);
    EXPECT_NE(fileMenu.FindItem(shell_ids::kRecentFileFirst)->text.find("Mine.pmw"),
              std::string::npos);
}

// The market windows installed, as start-up installs them.
struct MarketWindowsInstalled {
    // Tied to scope so that the kinds are emptied even when an ASSERT returns early. Left
    // installed, they would enable New Level 2, which the menu commands test expects to be
    // disabled.
    MarketWindowsInstalled() { InstallMarketWindows(); }
    ~MarketWindowsInstalled() {
        InstallChildViewKind(kViewKindQuoteSheet, {});
        InstallChildViewKind(kViewKindLevel2, {});
    }
};

// "New Quote Sheet" opens a sheet in the workspace.
TEST_F(ControlPanelTest, NewQuoteSheetOpensASheet) {
    MarketWindowsInstalled installed;
    EXPECT_TRUE(Enabled(shell_ids::kNewQuoteSheet));
    EXPECT_EQ(Command(shell_ids::kNewQuoteSheet), 1);
    const std::vector<CBaseFrame*> children = Workspace().ChildrenBackToFront();
    ASSERT_EQ(children.size(), 1u);
    const auto* sheet = dynamic_cast<const CQuoteSheetWnd*>(children[0]->GetView());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetRowCount(), CQuoteSheetWnd::kFactoryRows);
    EXPECT_EQ(children[0]->GetWindowText(), "Quote Sheet");
    // A sheet opened by command counts as a change, unlike the chart that start-up opens.
    EXPECT_TRUE(Workspace().IsModified());
    EXPECT_TRUE(dialogs.messages.empty());
}

// "New Level 2" opens the current symbol's book, which follows the current
// symbol until it is locked.
TEST_F(ControlPanelTest, NewLevel2OpensTheCurrentSymbolsBook) {
    MarketWindowsInstalled installed;
    EXPECT_TRUE(Enabled(shell_ids::kNewLevel2));
    EXPECT_EQ(Command(shell_ids::kNewLevel2), 1);
    const std::vector<CBaseFrame*> children = Workspace().ChildrenBackToFront();
    ASSERT_EQ(children.size(), 1u);
    auto* level2 = dynamic_cast<CLevel2Wnd*>(children[0]->GetView());
    ASSERT_NE(level2, nullptr);
    EXPECT_EQ(level2->GetSymbol(), "PLMT");
    EXPECT_NE(level2->GetBookHandle(), 0u);
    EXPECT_EQ(children[0]->GetWindowText(), "Level 2: PLMT");

    std::string current = "IBM";
    GetViewServices().currentSymbol = [&current] { return CurrentSymbol{current, -1, 0}; };
    frame->GetControlPanel().ApplyCurrentSymbol();
    // This step gives the later check its meaning: a window that never followed the symbol would
    // also ignore MSFT after the lock.
    EXPECT_EQ(level2->GetSymbol(), "IBM");
    level2->SendMessage(kWmCommand, CLevel2Wnd::kCmdSymbolLock);
    current = "MSFT";
    frame->GetControlPanel().ApplyCurrentSymbol();
    EXPECT_EQ(level2->GetSymbol(), "IBM");
    EXPECT_TRUE(dialogs.messages.empty());
}

// The toolbar's states are set whenever the program idles. A pass that
// changes none paints nothing, whichever child is active: a paint ends in
// the next idle pass, so one that repaints keeps the program busy. A pass
// that changes buttons paints those alone.
TEST_F(ControlPanelTest, AnIdleUpdateThatChangesNoStatePaintsNothing) {
    MarketWindowsInstalled installed;
    CControlPanel& panel = frame->GetControlPanel();
    CPanelToolBar& bar = panel.ToolBar();
    ImageContext surface(bar.GetClientRect().Width(), bar.GetClientRect().Height());
    // Counts how many of three idle passes left something to paint. Painting after each pass uses
    // up the update region, so a pass is charged only with what it invalidated itself; a bar that
    // repaints on each pass would give 3.
    const auto idlePaints = [&] {
        int32_t paints = 0;
        for (int32_t pass = 0; pass < 3; ++pass) {
            panel.OnIdleUpdateCmdUi();
            if (!bar.PaintUpdate(surface).IsEmpty()) ++paints;
        }
        return paints;
    };
    // The first pass may set the buttons' initial states, so it is painted off before counting
    // starts.
    panel.OnIdleUpdateCmdUi();
    bar.PaintUpdate(surface);
    EXPECT_EQ(idlePaints(), 0) << "no window";
    Workspace().NewQuoteSheet();
    // No pass is painted off beforehand here, so the first one counted is the one that meets the
    // newly active sheet, and even that must change no button.
    EXPECT_EQ(idlePaints(), 0) << "a quote sheet";

    // Swaps the fixture's recording view for the real chart before one is opened.
    InstallChartView();
    Workspace().NewChart();
    panel.OnIdleUpdateCmdUi();
    const Rect crosshairs = bar.GetItemRect(bar.CommandToIndex(chart_ids::kCrosshairs));
    const Rect newChart = bar.GetItemRect(bar.CommandToIndex(shell_ids::kNewChart));
    // The region has to be examined between the idle pass and the paint, because painting empties
    // it.
    EXPECT_TRUE(bar.GetUpdateRegion().Intersects(crosshairs));
    EXPECT_FALSE(bar.GetUpdateRegion().Intersects(newChart)) << "enabled with and without a chart";
    bar.PaintUpdate(surface);
    EXPECT_EQ(idlePaints(), 0) << "a chart";
    InstallChildViewKind(kViewKindChart, {});
}

// Start-up opens the SENTIMENT template at the daily interval: its charts,
// each with the table's studies, then the start symbol; nothing modified.
TEST_F(MainFrameTest, StartUpOpensTheSentimentTemplateWithTheStartSymbol) {
    struct ChartViewInstalled {
        // This fixture installs no chart kind of its own, so the test does. The destructor also
        // runs when an ASSERT leaves the test early.
        ChartViewInstalled() { InstallChartView(); }
        ~ChartViewInstalled() { InstallChildViewKind(kViewKindChart, {}); }
    } installed;
    CControlPanel& panel = frame->GetControlPanel();
    GetViewServices().currentSymbol = [&panel] { return panel.GetCurrentSymbol(); };
    // The files must be in place before the initial workspace opens; without templates, start-up
    // falls back to a single plain chart.
    ASSERT_TRUE(WriteBuiltInTemplates(platform::ProgramFolder() + "/Templates", nullptr));
    panel.OpenInitialWorkspace();
    CWorkspaceManager& workspace = panel.Workspace();
    EXPECT_EQ(workspace.GetTitle(), "Template: Sentiment");
    EXPECT_EQ(panel.GetCurrentKind(), CControlPanel::kInitialKind);
    const BuiltInTemplate& sentiment = BuiltInTemplates()[2];
    // The template is picked by position, index 2 holding kind 3. If the table is reordered, the
    // test stops here instead of comparing the charts with another template.
    ASSERT_EQ(sentiment.kind, 3);
    const std::vector<CBaseFrame*> charts = workspace.ChildrenFrontToBack();
    ASSERT_EQ(charts.size(), sentiment.charts.size());
    // Each as the template has it (what it holds is the templates' test's).
    for (CBaseFrame* child : charts) {
        const auto* chart = dynamic_cast<CChartWnd*>(child->GetView());
        ASSERT_NE(chart, nullptr);
        EXPECT_EQ(chart->Data().symbol, "PLMT");
        EXPECT_EQ(chart->Data().interval, -1);
        EXPECT_EQ(chart->GetPaneCount(), 3) << "the prices and two panes of studies";
    }
    EXPECT_FALSE(workspace.IsModified());
    EXPECT_TRUE(dialogs.messages.empty());
}

// Without templates a fresh chart of the start symbol fills the work area
// and no kind is selected.
TEST_F(MainFrameTest, StartUpWithoutTemplatesOpensOneChart) {
    struct ChartViewInstalled {
        ChartViewInstalled() { InstallChartView(); }
        ~ChartViewInstalled() { InstallChildViewKind(kViewKindChart, {}); }
    } installed;
    CControlPanel& panel = frame->GetControlPanel();
    GetViewServices().currentSymbol = [&panel] { return panel.GetCurrentSymbol(); };
    panel.OpenInitialWorkspace();
    const std::vector<CBaseFrame*> charts = panel.Workspace().ChildrenBackToFront();
    ASSERT_EQ(charts.size(), 1u);
    EXPECT_EQ(dynamic_cast<CChartWnd*>(charts[0]->GetView())->Data().symbol, "PLMT");
    // The two rectangles compare directly because the chart's frame is placed in the MDI client's
    // coordinates, whose client area starts at 0, 0.
    EXPECT_EQ(charts[0]->GetWindowRectInParent(), frame->GetMdiClient().GetClientRect());
    EXPECT_EQ(panel.GetCurrentKind(), 0);
    EXPECT_FALSE(panel.Workspace().IsModified());
}

}  // namespace
}  // namespace shell_test
