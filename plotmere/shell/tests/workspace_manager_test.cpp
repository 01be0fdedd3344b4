/*
 * Checks how a workspace manager opens, orders, saves and replaces the child windows of one frame,
 * mostly by comparing what recording views noted with the expected calls. The views share one log
 * of "id:event" entries, cleared after the setup where only later calls matter. Views() runs from
 * front to back while ChildrenBackToFront() runs the other way, so the same index can mean
 * different windows. Answers, chosen paths and settings scripts must be set before the call that
 * uses them. The template tests first save charts to a file, then load that file through the
 * manager.
 */
#include <filesystem>

#include "platform/ui/resources/resource_table.h"
#include "plotmere/shell/tests/workspace_test_support.h"
#include "plotmere/shell/workspace/template_files.h"

namespace fs = std::filesystem;
using namespace platform::ui;

namespace shell_test {
namespace {

using WorkspaceWindows = WorkspaceTest;

TEST_F(WorkspaceWindows, NewWindowsTakeTheirDefaultsAndTheCurrentSymbol) {
    current = {"IBM", 15, 1};
    EXPECT_NE(manager->NewChart(), nullptr);
    EXPECT_TRUE(manager->IsModified());
    EXPECT_NE(manager->NewChartFrame(), nullptr);
    EXPECT_NE(manager->NewQuoteSheet(), nullptr);
    EXPECT_NE(manager->NewLevel2(), nullptr);
    EXPECT_NE(manager->NewSeasonality(), nullptr);
    // Ids follow the order of creation, so each entry shows what one call did: the first chart
    // gets a layout and then the symbol, the second frame (2) is only cloned, the quote sheet (3)
    // gets a layout but no symbol, and the last two get just the symbol.
    EXPECT_EQ(log,
              (std::vector<std::string>{"1:default layout", "1:symbol IBM 15 1 forced", "2:clone",
                                        "3:default layout", "4:symbol IBM 15 1 forced",
                                        "5:symbol IBM 15 1 forced"}));
    // Back to front is the order of creation here: index 2 is the quote sheet, the third window
    // made, and index 4 is the newest and active one.
    const std::vector<CBaseFrame*> frames = manager->ChildrenBackToFront();
    ASSERT_EQ(frames.size(), 5u);
    EXPECT_EQ(frames[2]->GetKind(), kViewKindQuoteSheet);
    EXPECT_EQ(frame.MdiGetActive(), frames[4]);
    // Each frame's small icon is its frame resource's.
    EXPECT_EQ(*frames[2]->GetIcon(), *ResourceTable::Instance().FindIcon(264));
    EXPECT_EQ(*frames[4]->GetIcon(), *ResourceTable::Instance().FindIcon(260));

    // A kind without views makes nothing and changes nothing.
    InstallChildViewKind(kViewKindLevel2, {});
    // The windows made above have set the flag, so it must be cleared before the failed call can
    // be shown to leave it alone.
    manager->SetModified(false);
    EXPECT_EQ(manager->NewLevel2(), nullptr);
    EXPECT_FALSE(manager->IsModified());
    EXPECT_EQ(manager->ChildrenBackToFront().size(), 5u);
}

TEST_F(WorkspaceWindows, EachKindSharesOneMenuBuiltFromTheProgramsAndTheKindsItems) {
    // Item 33000 marks the chart's menu: finding it, or not, tells whose menu the frame is
    // showing.
    InstallChildViewKind(kViewKindChart,
                         {[this] { return std::make_unique<RecordView>(1, log, nextId); },
                          [](Menu& menu) { menu.AppendItem(33000, "Chart Item"); }});
    manager->NewChart();
    Menu* chartMenu = frame.GetMenu();
    ASSERT_NE(chartMenu, nullptr);
    EXPECT_NE(chartMenu->FindItem(33000), nullptr);
    manager->NewSeasonality();  // the same resource, the same menu
    EXPECT_EQ(frame.GetMenu(), chartMenu);
    manager->NewQuoteSheet();
    EXPECT_NE(frame.GetMenu(), chartMenu);
    EXPECT_EQ(frame.GetMenu()->FindItem(33000), nullptr);
    manager->CloseAllChildren();
    EXPECT_EQ(frame.GetMenu(), nullptr);
}

TEST_F(WorkspaceWindows, BroadcastsReachEveryWindowDeep) {
    manager->NewChart();
    manager->NewQuoteSheet();
    manager->BroadcastToViews(kBroadcastApplySymbol, 0);
    manager->BroadcastToViews(kBroadcastReportList, 77);
    for (const RecordView* view : Views()) {
        // Each pair is the message and its parameter, in the order sent: 1 with 0, then 3 with 77.
        EXPECT_EQ(view->broadcasts, (std::vector<std::pair<uint32_t, LPARAM>>{{1, 0}, {3, 77}}));
    }
}

TEST_F(WorkspaceWindows, IntervalsPendingWorkAndTheExtent) {
    manager->NewChart();
    manager->NewChart();
    log.clear();
    manager->ApplyInterval(-2, 1);
    // The interval goes out from front to back, so the newer window 2 comes first.
    EXPECT_EQ(log, (std::vector<std::string>{"2:interval -2 1", "1:interval -2 1"}));
    EXPECT_FALSE(manager->HasPendingWork());
    // One view with pending work is enough, even in the window behind.
    Views()[1]->pending = true;
    EXPECT_TRUE(manager->HasPendingWork());

    Views()[0]->GetParent()->MoveWindow({10, 20, 200, 300});
    Views()[1]->GetParent()->MoveWindow({150, 5, 400, 250});
    // The rectangles hold left, top, right and bottom. The extent takes the largest right edge
    // (400, from the second window) and the largest bottom edge (300, from the first), so it need
    // not be the corner of any one window.
    EXPECT_EQ(manager->GetChildrenExtent(), (Point{400, 300}));
}

TEST_F(WorkspaceWindows, APairSymbolPutsThePairAndItsLegsInTheFirstWindows) {
    auto pair = std::make_unique<CPairSeries>();
    pair->name = "#ABC-XYZ";
    pair->longLegs = {{"ABC", 1.0}, {"ABD", 2.0}};
    pair->shortLegs = {{"XYZ", 1.0}};
    ASSERT_GE(pairs.AddPair(std::move(pair), true), 0);

    current = {"IBM", -1, 0};
    // A plain symbol gives -1; a pair with no window open to take it gives 0.
    EXPECT_EQ(manager->LoadPairLegs(), -1);
    current = {"#ABC-XYZ", -1, 0};
    EXPECT_EQ(manager->LoadPairLegs(), 0);
    for (int i = 0; i < 3; ++i) manager->NewChart();
    log.clear();
    EXPECT_EQ(manager->LoadPairLegs(), 1);
    // From front to back the windows take the pair, its first long leg and its first short leg.
    // ABD, the second long leg, gets no window, and the interval and last value come from the
    // current symbol.
    EXPECT_EQ(log,
              (std::vector<std::string>{"3:symbol #ABC-XYZ -1 0 forced", "2:symbol ABC -1 0 forced",
                                        "1:symbol XYZ -1 0 forced"}));
    // Two long legs: the pair's window is maximised.
    EXPECT_TRUE(static_cast<MdiChildFrame*>(Views()[0]->GetParent())->IsZoomed());
}

TEST_F(WorkspaceWindows, ANewWorkspaceIsOneChartUntitled) {
    chosenPath = PathOf("Named.pmw");
    manager->NewChart();
    // Saving gives the workspace a path, so the empty path and title at the end show that
    // NewWorkspace cleared them.
    ASSERT_TRUE(manager->SaveWorkspaceAs());
    // This change after the save gives NewWorkspace something to ask about.
    manager->NewChart();
    answer = {kIdCancel, false};
    // Cancel stops the call before any window closes; No, below, goes on without saving.
    EXPECT_FALSE(manager->NewWorkspace());
    EXPECT_EQ(Views().size(), 2u);
    answer = {kIdNo, false};
    ASSERT_TRUE(manager->NewWorkspace());
    // Id 3 shows that the chart is a new one and that 1 and 2 are gone.
    EXPECT_EQ(IdsFrontToBack(), (std::vector<int32_t>{3}));
    EXPECT_TRUE(manager->GetPath().empty());
    EXPECT_TRUE(manager->GetTitle().empty());
}

TEST(TemplateFiles, NamesFollowTheIntervalCodes) {
    EXPECT_EQ(TemplateName(1), "Trend");
    EXPECT_EQ(TemplateName(14), "Bias");
    // The codes on either side of the range 1 to 14 give an empty name.
    EXPECT_EQ(TemplateName(0), "");
    EXPECT_EQ(TemplateName(15), "");
    struct Case {
        int32_t interval;
        std::vector<TemplateFile> user;
        std::vector<TemplateFile> program;
    };
    // Negative intervals pick a letter: -1 and -6 both give D, -2 W, -3 M and -4 Q. A positive one
    // is in minutes and gives two candidates in the order tried, so 15 yields Trend15 and then the
    // general TrendI. In the program's lists only the last candidate has a false flag.
    const Case cases[] = {
        {-1, {{"/u/TrendD.pmw", true}}, {{"/p/Templates/TrendDPro.pmw", false}}},
        {-6, {{"/u/TrendD.pmw", true}}, {{"/p/Templates/TrendDPro.pmw", false}}},
        {-2, {{"/u/TrendW.pmw", true}}, {{"/p/Templates/TrendWPro.pmw", false}}},
        {-3, {{"/u/TrendM.pmw", true}}, {{"/p/Templates/TrendMPro.pmw", false}}},
        {-4, {{"/u/TrendQ.pmw", true}}, {{"/p/Templates/TrendQPro.pmw", false}}},
        {15,
         {{"/u/Trend15.pmw", true}, {"/u/TrendI.pmw", true}},
         {{"/p/Templates/Trend15Pro.pmw", true}, {"/p/Templates/TrendIPro.pmw", false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interval);
        EXPECT_EQ(UserTemplateFiles("/u", "Trend", c.interval), c.user);
        // The folder is passed with its closing slash here, and the result still has just one
        // before "Templates".
        EXPECT_EQ(ProgramTemplateFiles("/p/", "Trend", c.interval), c.program);
    }
}

class WorkspaceTemplates : public WorkspaceTest {
protected:
    // A workspace of `count` charts written as the file.
    void WriteTemplate(const std::string& path, int count) {
        fs::create_directories(fs::path(path).parent_path());
        // The charts join whatever is already open, so the file holds exactly `count` of them only
        // when no window was open before.
        for (int i = 0; i < count; ++i) manager->NewChart();
        ASSERT_TRUE(manager->Save(path, false));
        manager->CloseAllChildren();
        // Closing the charts and clearing the flag and the log lets the test start from an
        // unmodified, empty workspace, with only its own calls recorded.
        manager->SetModified(false);
        log.clear();
    }
    std::string ProgramTemplate(const std::string& name) const {
        return platform::ProgramFolder() + "/Templates/" + name;
    }
};

TEST_F(WorkspaceTemplates, ATemplateLoadsWithoutItsSymbolsTiledAtTheInterval) {
    WriteTemplate(ProgramTemplate("TrendWPro.pmw"), 2);
    current = {"MSFT", -2, 0};
    // Index 1 is Trend and -2 is weekly, which leads to the TrendWPro.pmw written above; the last
    // argument comes back as the 1 in "interval -2 1".
    ASSERT_TRUE(manager->LoadTemplate(1, -2, 1));
    EXPECT_EQ(manager->GetTitle(), "Template: Trend");
    EXPECT_TRUE(manager->IsTemplateMode());
    EXPECT_EQ(manager->GetTemplateIndex(), 1);
    // A file was read, yet the path stays empty and the workspace counts as unmodified.
    EXPECT_TRUE(manager->GetPath().empty());
    EXPECT_FALSE(manager->IsModified());
    const std::vector<RecordView*> views = Views();
    ASSERT_EQ(views.size(), 2u);
    // Help page titles are numbered from the back, so the front window has the higher number.
    EXPECT_EQ(views[1]->GetTitle(), "Trend1.htm");
    EXPECT_EQ(views[0]->GetTitle(), "Trend2.htm");
    EXPECT_EQ(views[0]->symbol, "");
    // Views load from back to front but take the interval from front to back. No symbol entry
    // appears, although MSFT is current.
    EXPECT_EQ(log,
              (std::vector<std::string>{"1:load", "2:load", "2:interval -2 1", "1:interval -2 1"}));
    const Rect client = frame.GetMdiClient().GetClientRect();
    // With two windows the front one gets the left half at full height.
    EXPECT_EQ(views[0]->GetParent()->GetWindowRectInParent(),
              (Rect{0, 0, client.Width() / 2, client.Height()}));

    // The help page of a window's title, only while a template is loaded.
    manager->ShowTemplateHelp("Trend1.htm");
    EXPECT_EQ(dialogs.urls,
              (std::vector<std::string>{"http://127.0.0.1:3991/Help/ProTemplates/Trend1.htm"}));
    // An empty title opens no page, and neither does a real one once NewWorkspace has left the
    // template; hence still one address below.
    manager->ShowTemplateHelp("");
    manager->SetModified(true);
    answer = {kIdNo, false};
    ASSERT_TRUE(manager->NewWorkspace());
    manager->ShowTemplateHelp("Trend1.htm");
    EXPECT_EQ(dialogs.urls.size(), 1u);
    EXPECT_EQ(questions, (std::vector<std::string>{
                             "This Template has been modified.\nDo you want to save it as a "
                             "Custom Workspace?"}));
}

TEST_F(WorkspaceTemplates, UserTemplatesComeFirstWhenTheyOverride) {
    // The files differ in their number of charts, so the count of views tells which one was
    // loaded.
    WriteTemplate(PathOf("TrendW.pmw"), 1);
    WriteTemplate(ProgramTemplate("TrendWPro.pmw"), 2);
    ASSERT_TRUE(manager->LoadTemplate(1, -2, 0));
    EXPECT_EQ(Views().size(), 2u) << "OVERRIDE is off";

    profile.SetInt("SETTINGS", "OVERRIDE", 1);
    // The setting is written first, so the new manager starts with it in the profile. The
    // assignment destroys the old manager before Attach ties the new one to the frame.
    manager = std::make_unique<CWorkspaceManager>(Context());
    manager->Attach(frame);
    ASSERT_TRUE(manager->LoadTemplate(1, -2, 0));
    EXPECT_EQ(manager->GetTitle(), "User Template: Trend");
    EXPECT_EQ(Views().size(), 1u);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(WorkspaceTemplates, IntradayTemplatesFallBackToTheGeneralOne) {
    WriteTemplate(ProgramTemplate("MomentumIPro.pmw"), 3);
    // Index 2 is Momentum. At 5 minutes its own file is tried first and is absent, so
    // MomentumIPro.pmw supplies the three charts.
    ASSERT_TRUE(manager->LoadTemplate(2, 5, 0));
    EXPECT_EQ(Views().size(), 3u);
    EXPECT_TRUE(dialogs.messages.empty()) << "the minutes' own file is tried quietly";

    // None at all: reported, and the load fails.
    EXPECT_FALSE(manager->LoadTemplate(3, -1, 0));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_NE(dialogs.messages[0].find("SentimentDPro.pmw"), std::string::npos);
}

// Crosshairs and data windows follow the Settings at once only in a
// template; the values are stored either way.
TEST_F(WorkspaceTemplates, SettingsBroadcastOnlyInTemplateMode) {
    manager->NewChart();
    // The script plays the user in the dialog: it sees the present values, edits them, and returns
    // true to accept or false to cancel.
    settingsScript = [](SettingsValues& values) {
        EXPECT_EQ(values.askSave, 1);
        EXPECT_EQ(values.perPageIndex, 1);
        values.crosshairs = 1;
        values.perPageIndex = 3;
        return true;
    };
    manager->EditSettings();
    EXPECT_TRUE(Views()[0]->broadcasts.empty());
    // A second store opened on the same profile shows that the values were really written out, not
    // just held by the manager.
    platform::ProfileStore stored(ProfilePath());
    EXPECT_EQ(stored.GetInt("SETTINGS", "CROSSHAIRS"), 1);
    // The chosen index 3 is stored as 4, so the profile doesn't hold the bare index.
    EXPECT_EQ(stored.GetInt("SETTINGS", "AUTOPRINTPERPAGE"), 4);
    EXPECT_FALSE(stored.GetInt("SETTINGS", "DATAWINDOW").has_value()) << "unchanged, unwritten";

    WriteTemplate(ProgramTemplate("TrendDPro.pmw"), 1);
    ASSERT_TRUE(manager->LoadTemplate(1, -1, 0));
    settingsScript = [](SettingsValues& values) {
        values.dataWindow = 1;
        return true;
    };
    manager->EditSettings();
    // Crosshairs are sent too, although this edit changed only the data window: both go out with
    // their present values, and the 1 dates from the first edit.
    EXPECT_EQ(Views()[0]->broadcasts, (std::vector<std::pair<uint32_t, LPARAM>>{
                                          {kBroadcastCrosshairs, 1}, {kBroadcastDataWindow, 1}}));
    settingsScript = [](SettingsValues& values) {
        values.dataWindow = 0;
        return false;
    };
    manager->EditSettings();
    EXPECT_EQ(manager->Settings().dataWindow, 1) << "cancelled";
}

TEST_F(WorkspaceWindows, ForPrintingAMaximisedWindowStaysAloneAndTheCrosshairsGo) {
    for (int i = 0; i < 3; ++i) manager->NewChart();
    manager->PrepareForPrint();
    // With nothing maximised all three windows stay, and only the crosshairs and data windows are
    // switched off.
    EXPECT_EQ(Views().size(), 3u);
    EXPECT_EQ(Views()[0]->broadcasts, (std::vector<std::pair<uint32_t, LPARAM>>{
                                          {kBroadcastCrosshairs, 0}, {kBroadcastDataWindow, 0}}));
    frame.MdiMaximize(*static_cast<MdiChildFrame*>(Views()[1]->GetParent()));
    manager->PrepareForPrint();
    // Views()[1] was window 2, the middle one of three; the other two are closed.
    EXPECT_EQ(IdsFrontToBack(), (std::vector<int32_t>{2}));
    // The window left over is no longer maximised but is sized to the whole client area, so it
    // fills the same space as an ordinary window.
    EXPECT_FALSE(static_cast<MdiChildFrame*>(Views()[0]->GetParent())->IsZoomed());
    EXPECT_EQ(Views()[0]->GetParent()->GetWindowRectInParent(),
              frame.GetMdiClient().GetClientRect());
}

}  // namespace
}  // namespace shell_test
