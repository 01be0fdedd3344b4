#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/ui/global_atoms.h"
#include "platform/ui/menu_runner.h"
#include "platform/ui/print/print_dialog.h"
#include "platform/ui/print/recording_print_target.h"
#include "platform/ui/window/tool_bar_window.h"
#include "platform/ui/window/window_input.h"
#include "plotmere/charts/tools/line_tool_ids.h"
#include "plotmere/charts/view/child_view_kinds.h"
#include "plotmere/chart_window/chart/chart_view_kind.h"
#include "plotmere/chart_window/menus/chart_commands.h"
#include "plotmere/core/series/feed_services.h"
#include "plotmere/dialogs/other/dlg_ask_again.h"
#include "plotmere/dialogs/settings/dlg_batch_print.h"
#include "plotmere/shell/frame/command_ids.h"
#include "plotmere/shell/tests/main_frame_fixture.h"
#include "plotmere/shell/tests/workspace_test_support.h"
#include "zeb/zeb.h"

namespace fs = std::filesystem;
using namespace platform::ui;

namespace shell_test {
namespace {

// The panel of a main frame with recording views as charts, built-in
// templates written as the test needs them.
class PanelFlowTest : public MainFrameTest {
protected:
    void SetUp() override {
        MainFrameTest::SetUp();
        fs::create_directories(UserData());
        fs::create_directories(Templates());
        GetViewServices().currentSymbol = [this] { return Panel().GetCurrentSymbol(); };
    }
    void TearDown() override {
        SetFeedServices(0);
        MainFrameTest::TearDown();
    }

    CControlPanel& Panel() { return frame->GetControlPanel(); }
    CWorkspaceManager& Workspace() { return Panel().Workspace(); }
    static std::string Templates() { return platform::ProgramFolder() + "/Templates"; }
    size_t WindowCount() { return Workspace().ChildrenBackToFront().size(); }
    LRESULT Command(uint32_t id) { return frame->SendMessage(kWmCommand, id); }
    // Typed into the symbol box and Enter, the history's update delivered.
    void EnterSymbol(const std::string& symbol) {
        Panel().SymbolEdit().SetWindowText(symbol);
        Panel().SendMessage(kWmEditEnter, static_cast<WPARAM>(Panel().SymbolEdit().GetHandle()));
        Pump();
    }
    // Typed into the interval box and Enter.
    void EnterInterval(const std::string& interval) {
        Panel().IntervalEdit().SetWindowText(interval);
        Panel().SendMessage(kWmEditEnter, static_cast<WPARAM>(Panel().IntervalEdit().GetHandle()));
        Pump();
    }
    // The save question answered with the button; how often it was asked.
    void AnswerSaveQuestion(int32_t button) {
        modal.shown.clear();
        modal.script = [button](dialogs::FakeControls& c) {
            EXPECT_EQ(c.Decl().templateId, CDlgAskAgain::IDD);
            c.Click(button);
        };
    }
    int SaveQuestionsAsked() const {
        return static_cast<int>(
            std::count(modal.shown.begin(), modal.shown.end(), CDlgAskAgain::IDD));
    }
    int32_t SelectedInterval() {
        return Panel().IntervalBar().GetButton(Panel().IntervalBar().GetSelectedIndex())->id;
    }

    // A template of `windows` charts, saved from a workspace of them; the
    // workspace is empty after.
    void WriteTemplate(const std::string& fileName, int windows) {
        for (int i = 0; i < windows; ++i) Workspace().NewChart();
        ASSERT_TRUE(Workspace().Save(Templates() + "/" + fileName, false));
        Workspace().CloseAllChildren();
        Workspace().SetModified(false);
    }
    int32_t SelectedTab() {
        const QuickLoadButton* button =
            Panel().TabBar().GetButton(Panel().TabBar().GetSelectedIndex());
        return button ? button->id : 0;
    }
    std::vector<int32_t> IdsFrontToBack() {
        std::vector<int32_t> ids;
        for (CBaseFrame* child : Workspace().ChildrenFrontToBack()) {
            ids.push_back(static_cast<RecordView*>(child->GetView())->id);
        }
        return ids;
    }

    std::vector<std::string> log;
    int32_t nextId = 1;
    ScopedRecordViews charts{kViewKindChart, log, nextId};
};

// "SymbolMRU" holds Count entries at most, the newest first; a new symbol
// leaves Count - 1, the top one again changes nothing, an older one moves up.
TEST_F(PanelFlowTest, TheSymbolHistoryKeepsCountLessOneAfterAnInsertion) {
    frame.reset();
    for (int i = 1; i <= 30; ++i)
        profile->SetString("SymbolMRU", "Sym " + std::to_string(i), "S" + std::to_string(i));
    frame = std::make_unique<CMainFrame>(*connection, *profile);
    ASSERT_TRUE(frame->LoadFrame());
    CNotifyComboBox& box = Panel().SymbolBox();
    ASSERT_EQ(box.GetCount(), 30);
    EXPECT_EQ(Panel().GetCurrentSymbol().symbol, "S1");

    EnterSymbol("NEW");
    EXPECT_EQ(box.GetCount(), 29);
    EXPECT_EQ(box.GetLBText(0), "NEW");
    EXPECT_EQ(box.GetLBText(28), "S28");
    EnterSymbol("NEW");
    EXPECT_EQ(box.GetCount(), 29);
    EXPECT_EQ(box.GetLBText(0), "NEW");
    EnterSymbol("S5");
    EXPECT_EQ(box.GetCount(), 29);
    EXPECT_EQ(box.GetLBText(0), "S5");
    EXPECT_EQ(box.GetLBText(1), "NEW");
    EXPECT_EQ(Panel().GetCurrentSymbol().symbol, "S5");

    frame.reset();
    EXPECT_EQ(profile->GetString("SymbolMRU", "Sym 1"), "S5");
    EXPECT_EQ(profile->GetString("SymbolMRU", "Sym 29"), "S28");
    EXPECT_FALSE(profile->GetString("SymbolMRU", "Sym 30"));
}

// A symbol nobody has data for is told once however many windows asked for
// it, leaves the history, and the box goes back to the symbol shown before
// it.
TEST_F(PanelFlowTest, ASymbolNotFoundIsToldOnceAndTheSymbolShownComesBack) {
    Workspace().NewChart();
    EnterSymbol("ACME");
    EnterSymbol("NONEXYZ");
    ASSERT_EQ(Panel().SymbolBox().GetLBText(0), "NONEXYZ");
    const auto notFound = [&] { Event(kConnectionNoData, GlobalAddAtom("NONEXYZ")); };
    dialogs.whileShown = [&] {
        dialogs.whileShown = nullptr;
        notFound();  // another window's series of the symbol
    };
    notFound();
    Pump();
    EXPECT_EQ(dialogs.messages, (std::vector<std::string>{"The symbol NONEXYZ was not found."}));
    EXPECT_TRUE(dialogs.revised.empty());
    EXPECT_EQ(Panel().GetCurrentSymbol().symbol, "ACME");
    EXPECT_EQ(Panel().SymbolEdit().GetWindowText(), "ACME");
    EXPECT_EQ(Panel().SymbolBox().FindStringExact(-1, "NONEXYZ"), -1);
    EXPECT_EQ(Panel().SymbolBox().GetLBText(0), "ACME");
    // Told again once the message is gone; a symbol no longer current
    // changes nothing.
    notFound();
    Pump();
    EXPECT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(Panel().GetCurrentSymbol().symbol, "ACME");
}

// A quote sheet's import of unknown symbols: the server tells each as it
// answers. The user is asked for one OK naming them all (those told while it
// is up join it), and a symbol typed meanwhile is taken, not lost in a box.
TEST_F(PanelFlowTest, TwentyUnknownSymbolsAskForOneOk) {
    Workspace().NewChart();
    EnterSymbol("ACME");
    std::vector<std::string> unknown;
    for (int i = 0; i < 20; ++i) unknown.push_back("NOPE" + std::to_string(10 + i));
    const auto told = [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) Event(kConnectionNoData, GlobalAddAtom(unknown[i]));
    };
    told(0, 15);
    EXPECT_TRUE(dialogs.messages.empty());
    dialogs.whileShown = [&] {
        dialogs.whileShown = nullptr;
        EXPECT_EQ(Panel().GetCurrentSymbol().symbol, "IBM");
        told(15, 20);
    };
    // Typed while the message waits; the event loop takes the entry, then
    // shows the message.
    EnterSymbol("IBM");
    ASSERT_EQ(dialogs.messages.size(), 1u);
    ASSERT_FALSE(dialogs.revised.empty());
    for (size_t i = 0; i < unknown.size(); ++i) {
        const std::string& name = unknown[i];
        if (i < 15) {
            EXPECT_NE(dialogs.messages[0].find(name), std::string::npos) << name;
        }
        EXPECT_NE(dialogs.revised.back().find(name), std::string::npos) << name;
    }
    EXPECT_TRUE(dialogs.revised.back().starts_with("The symbols NOPE10, NOPE11, "));
    EXPECT_TRUE(dialogs.revised.back().ends_with(" and NOPE29 were not found."));
    Pump();
    EXPECT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(Panel().GetCurrentSymbol().symbol, "IBM");
}

// A symbol no request can carry is answered as an unknown one, whether
// typed into the box or made current by a sheet or report; it never becomes
// current nor enters the history, so no chart made after gets it.
TEST_F(PanelFlowTest, ASymbolTheRouterRefusesIsNotFoundAndChangesNothing) {
    EnterSymbol("IBM");
    EnterSymbol("ACME");
    const std::vector<std::string> history = {"ACME", "IBM"};
    ASSERT_EQ(Panel().SymbolBox().GetCount(), 2);
    for (const std::string refused : {"AB\"CD", "AB,CD"}) {
        for (const bool entered : {true, false}) {
            SCOPED_TRACE(refused + (entered ? " entered" : " from a sheet"));
            dialogs.messages.clear();
            if (entered) {
                EnterSymbol(refused);
            } else {
                Panel().SetCurrentSymbol(refused);
                Pump();
            }
            EXPECT_EQ(dialogs.messages,
                      (std::vector<std::string>{"The symbol " + refused + " was not found."}));
            EXPECT_EQ(Panel().GetCurrentSymbol().symbol, "ACME");
            EXPECT_EQ(Panel().SymbolEdit().GetWindowText(), "ACME");
            EXPECT_EQ(Panel().SymbolBox().GetCount(), 2);
            EXPECT_EQ(Panel().SymbolBox().GetLBText(0), history[0]);
            EXPECT_EQ(Panel().SymbolBox().GetLBText(1), history[1]);
        }
    }
    Command(shell_ids::kNewChart);
    ASSERT_EQ(WindowCount(), 1u);
    EXPECT_EQ(static_cast<RecordView*>(Workspace().ChildrenFrontToBack()[0]->GetView())->symbol,
              "ACME");
}

// A history an older build stored may hold such a symbol: it is left out,
// and the first symbol is the newest one left. After an unknown symbol the
// box shows again the symbol the charts show, not the refused one.
TEST_F(PanelFlowTest, AfterAnUnknownSymbolTheBoxShowsWhatTheChartsShow) {
    frame.reset();
    profile->SetString("SymbolMRU", "Sym 1", "AB\"CD");
    profile->SetString("SymbolMRU", "Sym 2", "ACME");
    frame = std::make_unique<CMainFrame>(*connection, *profile);
    ASSERT_TRUE(frame->LoadFrame());
    EXPECT_EQ(Panel().GetCurrentSymbol().symbol, "ACME");
    EXPECT_EQ(Panel().SymbolEdit().GetWindowText(), "ACME");
    ASSERT_EQ(Panel().SymbolBox().GetCount(), 1);
    Workspace().NewChart();
    Panel().ApplyCurrentSymbol();

    for (const char* refused : {static_cast<const char*>(nullptr), "AB,CD"}) {
        if (refused != nullptr) EnterSymbol(refused);
        EnterSymbol("NONEXYZ");
        Event(kConnectionNoData, GlobalAddAtom("NONEXYZ"));
        EXPECT_EQ(Panel().GetCurrentSymbol().symbol, "ACME");
        EXPECT_EQ(Panel().SymbolEdit().GetWindowText(), "ACME");
        EXPECT_EQ(Panel().SymbolBox().GetLBText(0), "ACME");
    }
    frame.reset();
    EXPECT_EQ(profile->GetString("SymbolMRU", "Sym 1"), "ACME");
    EXPECT_FALSE(profile->GetString("SymbolMRU", "Sym 2"));
}

// A pair or a future that proves unknown after its kind's template came
// ends as an unknown plain symbol does: the symbol shown before is current
// again, in the box, and the charts are told to take it; the unknown one
// stays out of the history. The servers name a pair's unknown leg. A symbol
// too long for the feed is refused at once.
TEST_F(PanelFlowTest, AKindSwitchingSymbolThatProvesUnknownGivesWayToTheOneBefore) {
    WriteTemplate("PairsDPro.pmw", 3);
    WriteTemplate("FuturesDPro.pmw", 2);
    SetFeedServices(ZEB_SERVICE_BARS);
    Workspace().NewChart();
    EnterSymbol("ACME");
    AnswerSaveQuestion(CDlgAskAgain::kIdNo);
    struct Case {
        std::string typed;
        std::string notFound;  // the name the servers give; empty: refused at once
        int32_t kind;
    };
    const Case cases[] = {
        {std::string(40, 'A'), "", CControlPanel::kInitialKind},
        {"#PLMT-ZZZQ", "ZZZQ", CControlPanel::kKindPairs},
        {"AC ME", "AC ME", CControlPanel::kKindFutures},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        dialogs.messages.clear();
        EnterSymbol(c.typed);
        EXPECT_EQ(Panel().GetCurrentKind(), c.kind);
        std::vector<size_t> broadcasts;
        for (CBaseFrame* child : Workspace().ChildrenFrontToBack())
            broadcasts.push_back(static_cast<RecordView*>(child->GetView())->broadcasts.size());
        if (!c.notFound.empty()) {
            EXPECT_TRUE(dialogs.messages.empty());
            Event(kConnectionNoData, GlobalAddAtom(c.notFound));
            Pump();
        }
        const std::string named = c.notFound.empty() ? c.typed : c.notFound;
        EXPECT_EQ(dialogs.messages,
                  (std::vector<std::string>{"The symbol " + named + " was not found."}));
        EXPECT_EQ(Panel().GetCurrentSymbol().symbol, "ACME");
        EXPECT_EQ(Panel().SymbolEdit().GetWindowText(), "ACME");
        EXPECT_EQ(Panel().SymbolBox().GetCount(), 1);
        EXPECT_EQ(Panel().SymbolBox().GetLBText(0), "ACME");
        // Each chart was told to take the current symbol again (none for a
        // refused one, which changed nothing).
        const std::vector<CBaseFrame*> children = Workspace().ChildrenFrontToBack();
        for (size_t i = 0; i < children.size(); ++i) {
            const auto& heard = static_cast<RecordView*>(children[i]->GetView())->broadcasts;
            ASSERT_EQ(heard.size(), broadcasts[i] + (c.notFound.empty() ? 0 : 1)) << i;
            if (!c.notFound.empty()) {
                EXPECT_EQ(heard.back().first, kBroadcastApplySymbol) << i;
            }
        }
    }
    frame.reset();
    EXPECT_EQ(profile->GetString("SymbolMRU", "Sym 1"), "ACME");
    EXPECT_FALSE(profile->GetString("SymbolMRU", "Sym 2"));
}

// The interval box reloads the template as the interval tabs do: a modified
// one asks first, Cancel changes nothing. The box shows the interval as the
// charts use it.
TEST_F(PanelFlowTest, TheIntervalBoxAsksBeforeReloadingAModifiedTemplate) {
    WriteTemplate("TrendDPro.pmw", 2);
    WriteTemplate("TrendWPro.pmw", 1);
    WriteTemplate("TrendIPro.pmw", 3);
    SetFeedServices(ZEB_SERVICE_BARS);
    Panel().SendMessage(panel_msg::kTabClick, 1);  // TREND
    ASSERT_EQ(Panel().GetCurrentKind(), 1);
    const std::vector<int32_t> before = IdsFrontToBack();
    ASSERT_EQ(before.size(), 2u);
    EnterSymbol("ACME");
    Workspace().SetModified(true);  // a study added to a chart

    AnswerSaveQuestion(kIdCancel);
    Panel().SymbolEdit().SetWindowText("IBM");
    EnterInterval("Weekly");
    EXPECT_EQ(SaveQuestionsAsked(), 1);
    EXPECT_EQ(IdsFrontToBack(), before);
    EXPECT_TRUE(Workspace().IsModified());
    EXPECT_EQ(Panel().GetCurrentSymbol().symbol, "ACME");
    EXPECT_EQ(Panel().GetCurrentSymbol().interval, -1);
    EXPECT_EQ(Panel().IntervalEdit().GetWindowText(), "Daily");
    EXPECT_EQ(Panel().SymbolEdit().GetWindowText(), "ACME");
    EXPECT_EQ(SelectedInterval(), -1);

    AnswerSaveQuestion(CDlgAskAgain::kIdNo);
    EnterInterval("Weekly");
    EXPECT_EQ(SaveQuestionsAsked(), 1);
    EXPECT_EQ(WindowCount(), 1u);
    EXPECT_EQ(Panel().GetCurrentSymbol().interval, -2);
    EXPECT_EQ(SelectedInterval(), -2);

    EnterInterval("7x");
    EXPECT_EQ(SaveQuestionsAsked(), 1) << "the template was not changed since it came";
    EXPECT_EQ(WindowCount(), 3u);
    EXPECT_EQ(Panel().GetCurrentSymbol().interval, 7);
    EXPECT_EQ(Panel().IntervalEdit().GetWindowText(), "7");
}

// A workspace nobody changed since New Workspace has nothing to save.
TEST_F(PanelFlowTest, NewWorkspaceThenOpenAsksNothing) {
    Workspace().NewChart();
    AnswerSaveQuestion(CDlgAskAgain::kIdNo);
    Command(shell_ids::kNewWorkspace);
    EXPECT_EQ(SaveQuestionsAsked(), 1);
    ASSERT_EQ(WindowCount(), 1u);
    EXPECT_FALSE(Workspace().IsModified());

    modal.shown.clear();
    Command(shell_ids::kOpenWorkspace);  // the file dialog is cancelled
    EXPECT_EQ(SaveQuestionsAsked(), 0);
}

TEST_F(PanelFlowTest, APairOrAFutureLoadsItsKindUnlessTheSettingsSayNot) {
    WriteTemplate("PairsDPro.pmw", 3);
    WriteTemplate("FuturesDPro.pmw", 2);
    WriteTemplate("SentimentDPro.pmw", 1);
    struct Case {
        const char* symbol;
        const char* ignoreKey;  // set to 1 when not null
        uint32_t services;
        int32_t kind;
        size_t windows;  // the kind's template loaded, or none
    };
    const Case cases[] = {
        {"#MYPAIR", nullptr, 0, CControlPanel::kKindPairs, 3},
        {"#MYPAIR", "IGNOREPAIRS", 0, CControlPanel::kInitialKind, 0},
        {"ESZ6", nullptr, ZEB_SERVICE_BARS, CControlPanel::kKindFutures, 2},
        {"ESZ6", nullptr, 0, CControlPanel::kInitialKind, 0},
        {"ESZ6", "IGNOREFUTURES", ZEB_SERVICE_BARS, CControlPanel::kInitialKind, 0},
        {"IBM", nullptr, ZEB_SERVICE_BARS, CControlPanel::kInitialKind, 0},
    };
    // From the quote sheet, a report or the tree, and typed into the box.
    for (const bool entered : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.symbol) + " " + (c.ignoreKey ? c.ignoreKey : "") +
                         (entered ? " entered" : ""));
            frame.reset();
            profile->SetInt("SETTINGS", "IGNOREPAIRS", 0);
            profile->SetInt("SETTINGS", "IGNOREFUTURES", 0);
            if (c.ignoreKey != nullptr) profile->SetInt("SETTINGS", c.ignoreKey, 1);
            SetFeedServices(c.services);
            frame = std::make_unique<CMainFrame>(*connection, *profile);
            ASSERT_TRUE(frame->LoadFrame());
            if (entered) {
                EnterSymbol(c.symbol);
            } else {
                Panel().SetCurrentSymbol(c.symbol);
            }
            EXPECT_EQ(Panel().GetCurrentKind(), c.kind);
            EXPECT_EQ(SelectedTab(), c.kind);
            EXPECT_EQ(WindowCount(), c.windows);
            EXPECT_EQ(Panel().GetCurrentSymbol().symbol, c.symbol);
        }
    }
}

// A template that can't be had leaves the kind, its tab, the symbol and the
// windows as they were; one that is there replaces the windows.
TEST_F(PanelFlowTest, AFailedTemplateKeepsTheTabAndTheWindows) {
    WriteTemplate("TrendDPro.pmw", 2);
    fs::create_directories(Templates());
    std::ofstream(Templates() + "/MomentumDPro.pmw") << "not a workspace";
    Workspace().NewChart();
    Workspace().SetModified(false);
    const std::vector<int32_t> before = IdsFrontToBack();
    ASSERT_EQ(before.size(), 1u);

    Panel().SendMessage(panel_msg::kTabClick, 2);  // MOMENTUM: not a workspace
    Panel().SendMessage(panel_msg::kTabClick, 8);  // VOLUME: no file
    EXPECT_EQ(Panel().GetCurrentKind(), CControlPanel::kInitialKind);
    EXPECT_EQ(SelectedTab(), CControlPanel::kInitialKind);
    EXPECT_EQ(IdsFrontToBack(), before);
    EXPECT_EQ(Panel().GetCurrentSymbol().symbol, "PLMT");

    Panel().SendMessage(panel_msg::kTabClick, 1);  // TREND
    EXPECT_EQ(Panel().GetCurrentKind(), 1);
    EXPECT_EQ(WindowCount(), 2u);
    EXPECT_EQ(Workspace().GetTitle(), "Template: Trend");

    // An interval the kind has no file for: the windows and the bar's
    // interval stay.
    Panel().SendMessage(panel_msg::kIntervalClick, static_cast<WPARAM>(-2));
    EXPECT_EQ(WindowCount(), 2u);
    EXPECT_EQ(Panel().GetCurrentSymbol().interval, -1);
    EXPECT_EQ(Panel().IntervalBar().GetButton(Panel().IntervalBar().GetSelectedIndex())->id, -1);
}

TEST_F(PanelFlowTest, ASectorListSelectsItsKind) {
    WriteTemplate("SectorDPro.pmw", 2);
    Panel().SetMode(CControlPanel::kReportsMode);
    EXPECT_FALSE(Panel().SelectKindForList(CControlPanel::kKindGroup)) << "no template";
    EXPECT_EQ(Panel().GetCurrentKind(), CControlPanel::kInitialKind);
    EXPECT_EQ(Panel().GetMode(), CControlPanel::kReportsMode);
    EXPECT_TRUE(Panel().SelectKindForList(CControlPanel::kKindSector));
    EXPECT_EQ(Panel().GetCurrentKind(), CControlPanel::kKindSector);
    EXPECT_EQ(SelectedTab(), CControlPanel::kKindSector);
    EXPECT_EQ(WindowCount(), 2u);
    EXPECT_EQ(Panel().GetMode(), CControlPanel::kChartsMode);
}

TEST_F(PanelFlowTest, OnlyALetterOrDollarStartsSymbolEntryAndTabMovesTheFocus) {
    const struct {
        char typed;
        const char* text;
    } cases[] = {{'7', "IBM"}, {'#', "IBM"}, {'m', "M"}, {'$', "$"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(1, c.typed));
        Panel().SymbolEdit().SetWindowText("IBM");
        Panel().StartSymbolEntry(c.typed);
        EXPECT_EQ(Panel().SymbolEdit().GetWindowText(), c.text);
    }
    EXPECT_EQ(GetFocus(), Panel().SymbolEdit().GetHandle());

    Panel().SendMessage(kWmEditTab, static_cast<WPARAM>(Panel().SymbolEdit().GetHandle()));
    EXPECT_EQ(GetFocus(), Panel().IntervalEdit().GetHandle());
    Panel().SendMessage(kWmEditTab, static_cast<WPARAM>(Panel().IntervalEdit().GetHandle()));
    EXPECT_EQ(GetFocus(), Panel().AllBox().GetHandle());
}

// A template saved keeps its tab only when saved where it already was: as
// loaded it has no path, so "Save Workspace" asks for one and the tab goes.
TEST_F(PanelFlowTest, SavingATemplateUnderANameResetsTheKind) {
    WriteTemplate("SentimentDPro.pmw", 1);
    WriteTemplate("TrendDPro.pmw", 1);
    Panel().SendMessage(panel_msg::kTabClick, 1);
    Panel().SendMessage(panel_msg::kTabClick, CControlPanel::kInitialKind);
    ASSERT_EQ(Panel().GetCurrentKind(), CControlPanel::kInitialKind);
    ASSERT_TRUE(Workspace().IsTemplateMode());

    Command(shell_ids::kSaveWorkspace);  // the file dialog is cancelled
    EXPECT_EQ(Panel().GetCurrentKind(), CControlPanel::kInitialKind);

    const std::string path = UserData() + "/Mine.pmw";
    dialogs.prompt = [&](FileDialogRequest& request) {
        request.path = path;
        return kIdOk;
    };
    Command(shell_ids::kSaveWorkspace);
    EXPECT_TRUE(fs::exists(path));
    EXPECT_EQ(Panel().GetCurrentKind(), 0);
    EXPECT_EQ(SelectedTab(), 0);

    // The same path again: nothing to reset, and a kind chosen since stays.
    Panel().SendMessage(panel_msg::kTabClick, CControlPanel::kInitialKind);
    ASSERT_TRUE(Workspace().OpenWorkspaceFile(path));
    Command(shell_ids::kSaveWorkspace);
    EXPECT_EQ(Panel().GetCurrentKind(), CControlPanel::kInitialKind);
}

// A printer that counts the documents started.
class CountingPrintDialog final : public PrintDialogService {
public:
    int32_t asked = 0;
    PrintJob DoPrintDialog(uint32_t) override {
        ++asked;
        return {};
    }
};

TEST_F(PanelFlowTest, PrintAsksForAPrinterInChartsModeOnly) {
    CountingPrintDialog printing;
    SetPrintDialogService(&printing);
    Panel().SetMode(CControlPanel::kPanelsMode);
    Command(shell_ids::kPrintWorkspace);
    EXPECT_EQ(printing.asked, 0);
    // Reports mode prints the report window, which shows no list here.
    Panel().SetMode(CControlPanel::kReportsMode);
    Command(shell_ids::kPrintWorkspace);
    EXPECT_EQ(printing.asked, 0);
    Panel().SetMode(CControlPanel::kChartsMode);
    Command(shell_ids::kPrintWorkspace);
    EXPECT_EQ(printing.asked, 1);
    SetPrintDialogService(nullptr);
}

TEST_F(PanelFlowTest, TheToolbarFollowsTheActiveChart) {
    CPanelToolBar& bar = Panel().ToolBar();
    Panel().OnIdleUpdateCmdUi();
    EXPECT_FALSE(bar.IsButtonEnabled(chart_ids::kCrosshairs));
    EXPECT_FALSE(bar.IsButtonEnabled(chart_ids::kCandles));
    EXPECT_TRUE(bar.IsButtonEnabled(chart_ids::kChangeSymbol));
    EXPECT_TRUE(bar.IsButtonEnabled(shell_ids::kNewChart));
    EXPECT_TRUE(bar.IsButtonEnabled(shell_ids::kNewBrowser));
    EXPECT_TRUE(bar.GetItemRect(bar.CommandToIndex(chart_ids::kTemplateHelp)).IsEmpty())
        << "Template Help shows in template mode only";
    EXPECT_TRUE(bar.GetItemRect(bar.CommandToIndex(shell_ids::kAutoHalt)).IsEmpty())
        << "no run goes";

    // The real chart view answers with its settings.
    InstallChartView();
    Workspace().NewChart();
    Panel().OnIdleUpdateCmdUi();
    EXPECT_TRUE(bar.IsButtonEnabled(chart_ids::kCrosshairs));
    EXPECT_TRUE(bar.IsButtonEnabled(chart_ids::kAnchor));
    EXPECT_TRUE(bar.IsButtonChecked(chart_ids::kBars));
    EXPECT_FALSE(bar.IsButtonChecked(chart_ids::kCandles));
    EXPECT_TRUE(bar.IsButtonChecked(chart_ids::kSnapshotWindow));
    EXPECT_TRUE(bar.IsButtonChecked(chart_ids::kAutoScale));
    InstallChildViewKind(kViewKindChart, {});
}

TEST_F(PanelFlowTest, TheLineToolMenuPicksTheCurrentTool) {
    struct Picker final : MenuRunner {
        std::vector<uint32_t> ids;
        std::vector<uintptr_t> data;
        uint32_t Track(const Menu& menu, uint32_t, Point, WindowHandle) override {
            for (int32_t i = 0; i < menu.GetItemCount(); ++i) {
                ids.push_back(menu.ItemAt(i)->id);
                data.push_back(menu.ItemAt(i)->itemData);
            }
            return kToolRetracement;
        }
    } picker;
    SetMenuRunner(&picker);
    // The arrow of the "Line Tools" button, as the toolbar tells the frame.
    ToolBarNotice notice;
    notice.header.from = Panel().ToolBar().GetHandle();
    notice.header.code = kTbnDropDown;
    notice.command = kCmdLineTools;
    frame->SendMessage(kWmNotify, 0, reinterpret_cast<LPARAM>(&notice));
    SetMenuRunner(nullptr);
    EXPECT_EQ(picker.ids,
              (std::vector<uint32_t>{14000, 14001, 14002, 14003, 14004, 14005, 14006, 14007}));
    EXPECT_EQ(picker.data.front(), 25u);
    EXPECT_EQ(picker.data.back(), 32u);
    EXPECT_EQ(GetCurrentLineTool(), kToolRetracement);
    const TbButton& button =
        *Panel().ToolBar().GetButton(Panel().ToolBar().CommandToIndex(kCmdLineTools));
    EXPECT_EQ(button.image, kToolRetracement - kLineToolImageOffset);
    SetCurrentLineTool(kToolPointer);
}

// A stop gives the first part back to the connection's state.
TEST_F(PanelFlowTest, AStopShowsTheConnectionsRealState) {
    Event(kConnectionLost);
    Bar().SetText(0, "Chart 3 of 9");
    Command(shell_ids::kModeReport);  // stops any run
    EXPECT_EQ(Bar().GetText(0), "Disconnected: Retrying");
}

TEST_F(PanelFlowTest, WebPagesOpenOnTheProductSite) {
    Command(shell_ids::kWhatsNew);
    Command(shell_ids::kNewBrowser);
    profile->SetString("SETTINGS", "WEBSITE", "http://example.test/");
    Command(shell_ids::kStrategyVideos);
    EnterSymbol("#PLMT-ACME");
    Command(shell_ids::kNewBrowser);
    EXPECT_EQ(dialogs.urls,
              (std::vector<std::string>{"http://127.0.0.1:3991/Help/new/newfeatures.asp",
                                        "http://127.0.0.1:3991/q?s=PLMT",
                                        "http://example.test/Help/provideos/StrategyVideos.asp",
                                        "http://example.test/q?s=%23PLMT-ACME"}));
}

}  // namespace
}  // namespace shell_test

namespace shell_test {
namespace {

// The Window menu lists the open windows in the order they were made; its
// items activate them.
TEST_F(PanelFlowTest, TheWindowMenuListsTheWindows) {
    Workspace().NewChart();
    Workspace().NewChart();
    const std::vector<CBaseFrame*> made = Workspace().ChildrenBackToFront();
    made[0]->SetWindowText("First & Co");
    made[1]->SetWindowText("Second");
    const auto windowMenu = [&]() -> Menu& {
        Menu& bar = *frame->GetMenu();
        frame->SendMessage(kWmInitMenu, reinterpret_cast<WPARAM>(&bar));
        for (int32_t i = 0; i < bar.GetItemCount(); ++i) {
            if (bar.ItemAt(i)->text == "&Window") return *bar.ItemAt(i)->popup;
        }
        return bar;
    };
    const auto texts = [](const Menu& menu) {
        std::vector<std::string> items;
        for (int32_t i = 3; i < menu.GetItemCount(); ++i) items.push_back(menu.ItemAt(i)->text);
        return items;
    };
    EXPECT_EQ(texts(windowMenu()), (std::vector<std::string>{"", "&1 First && Co", "&2 Second"}));
    // Asked again, the list is made anew, not added to.
    EXPECT_EQ(texts(windowMenu()).size(), 3u);

    CommandUi first{shell_ids::kFirstWindowItem};
    frame->RouteCommandUi(first);
    EXPECT_TRUE(first.enabled);
    EXPECT_FALSE(first.checked) << "the second window is active";
    Command(shell_ids::kFirstWindowItem);
    EXPECT_EQ(frame->MdiGetActive(), made[0]);
    frame->RouteCommandUi(first);
    EXPECT_TRUE(first.checked);
}

}  // namespace
}  // namespace shell_test

namespace shell_test {
namespace {

// The report window's seam, showing a list, recording how it is printed.
class FakeReport final : public CPanelReport {
public:
    struct Printed {
        bool pageNumbers;
        int32_t page;
        int32_t copies;
        bool collate;
    };
    static inline std::vector<Printed> printed;

    bool HasList() const override { return true; }
    std::string GetReportTitle() const override { return "Top Gainers"; }
    void Print(PrintTarget&, bool pageNumbers, int32_t& page, int32_t copies,
               bool collate) override {
        printed.push_back({pageNumbers, page, copies, collate});
        page += 2;
    }
};

// A printer the test keeps, lent to the print job.
class LentPrinter final : public PrintTarget {
public:
    explicit LentPrinter(PrintTarget& printer) : m_printer(printer) {}
    const PrinterCaps& Caps() const override { return m_printer.Caps(); }
    int32_t StartDoc(const std::string& name) override { return m_printer.StartDoc(name); }
    int32_t StartPage() override { return m_printer.StartPage(); }
    DeviceContext& Dc() override { return m_printer.Dc(); }
    int32_t EndPage() override { return m_printer.EndPage(); }
    int32_t EndDoc() override { return m_printer.EndDoc(); }

private:
    PrintTarget& m_printer;
};

// In Reports mode "Print Workspace..." prints the report shown: its title
// names the document, its pages numbered from 1, the dialog's copies and
// collation.
TEST_F(PanelFlowTest, ReportsModePrintsTheReportShown) {
    SetPanelReportMaker([] { return std::make_unique<FakeReport>(); });
    frame.reset();
    frame = std::make_unique<CMainFrame>(*connection, *profile);
    ASSERT_TRUE(frame->LoadFrame());
    SetPanelReportMaker({});
    RecordingPrintTarget printer{PrinterCaps{144, 144, 1200, 1600, 0, 0}};
    struct Lending final : PrintDialogService {
        PrintTarget* printer = nullptr;
        PrintJob DoPrintDialog(uint32_t) override {
            return {std::make_unique<LentPrinter>(*printer), 3, true};
        }
    } dialog;
    dialog.printer = &printer;
    SetPrintDialogService(&dialog);
    FakeReport::printed.clear();
    Panel().SetMode(CControlPanel::kReportsMode);
    Command(shell_ids::kPrintWorkspace);
    SetPrintDialogService(nullptr);
    ASSERT_EQ(FakeReport::printed.size(), 1u);
    const FakeReport::Printed& p = FakeReport::printed[0];
    EXPECT_TRUE(p.pageNumbers);
    EXPECT_EQ(p.page, 1);
    EXPECT_EQ(p.copies, 3);
    EXPECT_TRUE(p.collate);
    EXPECT_EQ(printer.Log().front(), "StartDoc(Top Gainers)");
    EXPECT_EQ(printer.Log().back(), "EndDoc()");
}

// "Setup Batch Print..." keeps the dialog's page settings in the profile and
// the batch in "BatchReports.dat".
TEST_F(PanelFlowTest, SetupBatchPrintKeepsTheSettingsAndTheList) {
    modal.script = [](dialogs::FakeControls& c) {
        EXPECT_EQ(c.Decl().templateId, CDlgBatchPrint::IDD);
        c.SetText(CDlgBatchPrint::kIdStartingPage, "7");
        c.Click(kIdOk);
    };
    Command(shell_ids::kSetupBatchPrint);
    EXPECT_EQ(profile->GetInt("SETTINGS", "BATCHPRINTSTARTINGPAGE"), 7);
    EXPECT_EQ(profile->GetInt("SETTINGS", "BATCHPRINTPAGENUMBER"), 1);
    EXPECT_EQ(profile->GetInt("SETTINGS", "BATCHPRINTRESTARTPAGENUMBER"), 0);
    EXPECT_TRUE(fs::exists(UserData() + "/BatchReports.dat"));
}

}  // namespace
}  // namespace shell_test
