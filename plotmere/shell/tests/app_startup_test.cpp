/*
 * Runs the program's whole start-up and exit against a server in the same process and a fake data
 * feed. Start builds the server, the connection and the application and sets hooks that write each
 * step to `log`; LogOnWith prepares the answer to the logon dialog; InitInstance then does the
 * work, and the tests compare the log and the state it leaves. Hooks and feed settings must be in
 * place before InitInstance, and a test that wants its own must set them after Start, which
 * overwrites them. TearDown takes the application down before the connection and the server it
 * uses. Later tests drive the running program through its views, workspace and quote sheets.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QWidget>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/message_queue.h"
#include "platform/ui/print/printer_settings.h"
#include "platform/ui/window/window_host.h"
#include "platform/ui/window/window_input.h"
#include "plotmere/chart_window/chart/chart_view_kind.h"
#include "plotmere/chart_window/chart/chart_wnd.h"
#include "plotmere/chart_window/menus/chart_commands.h"
#include "plotmere/charts/view/view_services.h"
#include "plotmere/core/messages/program_messages.h"
#include "plotmere/core/routing/server_services.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/series/feed_services.h"
#include "plotmere/core/sessions/session_list.h"
#include "plotmere/core_ui/styles/shared_gdi_resources.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/server/connection/server_connection.h"
#include "plotmere/server/logon/logon_dialog.h"
#include "plotmere/server/tests/connection_test_support.h"
#include "plotmere/shell/app/chart_app.h"
#include "plotmere/shell/frame/command_ids.h"
#include "plotmere/shell/frame/main_frame.h"
#include "plotmere/shell/templates/builtin_templates.h"
#include "plotmere/shell/tests/shell_test_support.h"
#include "plotmere/shell/tests/workspace_test_support.h"
#include "plotmere/shell/upgrade/upgrade_download_dlg.h"
#include "plotmere/windows/market_services.h"
#include "plotmere/windows/quotes/quote_item.h"
#include "plotmere/windows/sheet/quote_sheet_commands.h"
#include "plotmere/windows/sheet/quote_sheet_wnd.h"

namespace shell_test {
namespace {

namespace fs = std::filesystem;
using platform::ui::StatusBar;

// The program against the stand-in own server in this process and the fake
// data feed; the logon dialog played by a script, everything the start-up
// does in between written to one log.
class StartUpTest : public ShellTest {
protected:
    // Builds everything afresh and may be called more than once in a test. The server comes first
    // because the application needs its host list, and the connection comes before the application
    // that keeps using it.
    void Start(ownserver::ServerConfig config = {}) {
        server = std::make_unique<server_test::ServerRunner>(std::move(config));
        connection = std::make_unique<CServerConnection>(server_test::TestTimings(clock));
        app = std::make_unique<CChartApp>(*connection,
                                          CChartApp::Options{ProfilePath(), server->HostList()});
        // The fake feed reports each call by name, so feed calls and hook calls end up in one log
        // and their order can be compared.
        zebfake::SetCallObserver([this](const std::string& call) { log.push_back(call); });
        ShellHooks& hooks = GetShellHooks();
        hooks.initScriptEngine = [this] { log.push_back("script engine"); };
        hooks.loadReportList = [this](const std::string& path) {
            log.push_back("report list " + fs::path(path).filename().string());
        };
        hooks.createTradeWindow = [this](CMainFrame&) { log.push_back("trade window"); };
        // Takes the place of the program's own opening of a workspace. Tests that want the real
        // one clear this hook after Start.
        hooks.openInitialWorkspace = [this](CMainFrame& frame) {
            log.push_back("initial workspace");
            EXPECT_TRUE(frame.IsWindowVisible());
        };
    }
    // The user presses OK, or Cancel, and waits for the answer.
    void LogOnWith(int32_t button) {
        // Runs for modal dialogs when InitInstance opens them, and leaves those other than the
        // logon alone.
        modal.script = [this, button](dialogs::FakeControls& c) {
            if (c.Decl().templateId != CLogonDlg::IDD) return;
            log.push_back("logon");
            // The user's folders must exist before the logon is shown, not just after it succeeds.
            EXPECT_TRUE(fs::is_directory(fs::path(UserData()) / "Scripts"));
            c.Click(button);
            // A click on OK just sends the logon. The dialog ends when the server's answer
            // arrives, so messages are pumped until then; Cancel needs no answer.
            EXPECT_TRUE(server_test::PumpUntil([&] { return c.IsEnded(); }));
        };
    }
    // A test may have reset the application itself, hence the check. The application uses the
    // connection, and the connection talks to the server, so they go in that order.
    void TearDown() override {
        if (app) app->ExitInstance();
        app.reset();
        // Start-up installed the market windows' views.
        InstallChildViewKind(kViewKindQuoteSheet, {});
        // An empty maker uninstalls the view kind. The makers are kept outside the fixture and
        // would otherwise still be there for the next test.
        InstallChildViewKind(kViewKindLevel2, {});
        InstallChildViewKind(kViewKindBrowser, {});
        connection.reset();
        server.reset();
        ShellTest::TearDown();
    }

    // The connection's timings are taken from this clock, so it is declared first and outlives the
    // connection.
    server_test::TestClock clock;
    std::unique_ptr<server_test::ServerRunner> server;
    std::unique_ptr<CServerConnection> connection;
    std::unique_ptr<CChartApp> app;
    std::vector<std::string> log;
};

TEST_F(StartUpTest, AfterALogonTheFrameAndTheFeedComeUpInOrder) {
    Start();
    // A value that can be recognised: the same 3 must come back from GetFeedServices after
    // start-up.
    zebfake::SetServices(3);
    zebfake::SetNeedsAppInfo(true);
    fs::create_directories(UserData());
    // Leaves a finished and a half-finished upgrader behind, as if from an earlier run. Start-up
    // has to delete both.
    std::ofstream(fs::path(UserData()) / kUpgraderFileName) << "left over";
    std::ofstream(fs::path(UserData()) / (std::string(kUpgraderFileName) + kPartialDownloadSuffix))
        << "cut short";
    // Replaces the observer set by Start, so it must go on writing to the log itself. It looks at
    // the program's state from inside two feed calls, which shows what is ready at those moments
    // and not merely at the end.
    zebfake::SetCallObserver([this](const std::string& call) {
        log.push_back(call);
        // The feed's first call comes when the services, drawing resources, sessions and printer
        // are ready but there is no main frame yet.
        if (call == "ZEBGetServices") {
            EXPECT_EQ(dynamic_cast<CServerConnection*>(&GetServerServices()), connection.get());
            EXPECT_TRUE(GetSharedGdiResources().loaded);
            EXPECT_FALSE(GetSessions().empty());
            EXPECT_TRUE(platform::ui::GetPrinterSettings().has_value());
            EXPECT_EQ(GetMainFrame(), nullptr);
        }
        // By the time the feed connects, the frame exists but is still hidden, and the server
        // connection already has its windows to notify. Messages that arrive during the connect
        // therefore have somewhere to go.
        if (call == "ZEBConnect") {
            ASSERT_NE(GetMainFrame(), nullptr);
            EXPECT_FALSE(GetMainFrame()->IsWindowVisible());
            EXPECT_EQ(connection->GetNotifyWindow(), GetMainFrame()->GetHandle());
            EXPECT_EQ(connection->GetLists().GetListWindow(),
                      GetMainFrame()->GetControlPanel().GetHandle());
        }
    });
    LogOnWith(dialogs::kIdOk);

    ASSERT_TRUE(app->InitInstance());
    // The whole list is compared, so a step that is missing, repeated or moved fails the test. The
    // logon comes before the first feed call, and the workspace opens last.
    EXPECT_EQ(log, (std::vector<std::string>{
                       "script engine", "logon", "report list BatchReports.dat", "ZEBGetServices",
                       "ZEBNeedsAppInfo", "ZEBSetAppInfo", "ZEBSetStatusCallback", "ZEBConnect",
                       "trade window", "initial workspace"}));
    EXPECT_FALSE(fs::exists(fs::path(UserData()) / kUpgraderFileName));
    EXPECT_FALSE(fs::exists(fs::path(UserData()) /
                            (std::string(kUpgraderFileName) + kPartialDownloadSuffix)));
    EXPECT_EQ(GetFeedServices(), 3u);
    // The feed is told its own set of four numbers, which are separate from the program version
    // 1.0.0 that the server connection reports.
    const zebfake::AppInfo info = zebfake::GetAppInfo();
    EXPECT_EQ(info.name, "QuenlorPlotmere 1.0.0");
    EXPECT_EQ((std::vector<int32_t>{info.major, info.minor, info.build, info.other}),
              (std::vector<int32_t>{1, 15, 2008, 1}));
    EXPECT_EQ(connection->GetProgramVersion().ToText(), "1.0.0");
    EXPECT_TRUE(connection->IsLoggedOn());
    // The control panel, the list window, had the server's directories asked for.
    EXPECT_TRUE(server_test::PumpUntil([&] {
        // The directory request may not have reached the server when InitInstance returns, so the
        // received lines are searched again after each round of messages.
        for (const std::string& line : server->Lines())
            if (server_test::PayloadOf(line) == "1,REL") return true;
        return false;
    }));

    CMainFrame* frame = app->GetMainFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->IsWindowVisible());
    EXPECT_TRUE(frame->IsZoomed()) << "no stored placement";
    StatusBar& bar = frame->GetStatusBar();
    EXPECT_EQ(bar.GetText(0), "Connected");
    EXPECT_EQ(bar.GetText(11), "Req:0");
    EXPECT_EQ(bar.GetText(1), "$PMX");
    // One handle means that the first symbol's quote was opened once, although several parts of
    // the frame show it.
    EXPECT_EQ(zebfake::QuoteHandleCount("PLMT"), 1);
    // The feed's connected status was posted from inside ZEBConnect.
    platform::ui::PumpPostedMessages();
    EXPECT_EQ(frame->GetFeedToolTip(), "Ostrane: Connected");
    // The profile may be read and written by its owner and by nobody else, mode 0600.
    EXPECT_EQ(fs::status(ProfilePath()).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(StartUpTest, AnUpgradeChosenAtTheLogonDownloadsTheUpgraderAndQuits) {
    ownserver::ServerConfig config;
    // The program is version 1.0.0, below the oldest version the server accepts, 9.0.0, so the
    // logon asks about an upgrade. The prepared Yes answers it.
    config.latestVersion = "9.1.0";
    config.oldestVersion = "9.0.0";
    config.upgradeUrl = "http://127.0.0.1:3991/upgrade";
    Start(std::move(config));
    dialogs.answer = platform::ui::kIdYes;
    std::vector<std::string> downloads;
    // Stands in for the download dialog and records where the upgrader would come from and where
    // it would go. Nothing is fetched in this test.
    GetShellHooks().downloadUpgrader = [&](const std::string& address, const std::string& target) {
        downloads = {address, target};
    };
    LogOnWith(dialogs::kIdOk);
    // OK was pressed, but InitInstance still returns false: choosing the upgrade ends the program.
    EXPECT_FALSE(app->InitInstance());
    EXPECT_EQ(downloads, (std::vector<std::string>{"http://127.0.0.1:3991/upgrade",
                                                   UserData() + "/" + kUpgraderFileName}));
    // The log stops at the logon, so neither the feed nor the report list has been touched.
    EXPECT_EQ(log, (std::vector<std::string>{"script engine", "logon"}));
    EXPECT_EQ(app->GetMainFrame(), nullptr);
}

// Without a hook of the test's, the download dialog fetches the own server's
// upgrader, shows its progress, starts it and the program quits.
TEST_F(StartUpTest, TheLogonsYesDownloadsTheOwnServersUpgraderAndQuits) {
    // No upgrade address is set here, so the one offered must be the server's own.
    ownserver::ServerConfig config;
    config.latestVersion = "9.1.0";
    config.oldestVersion = "9.0.0";
    Start(std::move(config));
    dialogs.answer = platform::ui::kIdYes;
    std::string bytesShown;
    // Two dialogs come one after the other, the logon and then the download, and LogOnWith would
    // leave the second one alone. The script tells them apart by their template.
    modal.script = [&](dialogs::FakeControls& c) {
        if (c.Decl().templateId == CLogonDlg::IDD) {
            c.Click(dialogs::kIdOk);
            EXPECT_TRUE(server_test::PumpUntil([&] { return c.IsEnded(); }));
            return;
        }
        ASSERT_EQ(c.Decl().templateId, CUpgradeDownloadDlg::IDD);
        EXPECT_NE(c.GetText(CUpgradeDownloadDlg::kIdAddress).find("/upgrade/Fetchwell"),
                  std::string::npos);
        // The download dialog closes by itself when it is done, so nothing is clicked. The byte
        // count is read after that and is therefore the final one, to be compared with the size of
        // the file on disk.
        EXPECT_TRUE(server_test::PumpUntil([&] { return c.IsEnded(); }));
        bytesShown = c.GetText(CUpgradeDownloadDlg::kIdBytes);
    };
    EXPECT_FALSE(app->InitInstance());
    EXPECT_EQ(app->GetMainFrame(), nullptr);
    const fs::path upgrader = fs::path(UserData()) / kUpgraderFileName;
    ASSERT_TRUE(fs::exists(upgrader));
    EXPECT_EQ(bytesShown, std::to_string(fs::file_size(upgrader)));
    // The upgrader is started and not waited for, so its file may appear some time after
    // InitInstance has returned.
    EXPECT_TRUE(
        server_test::PumpUntil([&] { return fs::exists(fs::path(UserData()) / "Upgrade.txt"); }));
}

TEST_F(StartUpTest, ALogonGivenUpQuitsBeforeAnythingElse) {
    Start();
    // The script engine is set up before the logon, so that one step is in the log even when the
    // user gives up.
    LogOnWith(dialogs::kIdCancel);
    EXPECT_FALSE(app->InitInstance());
    EXPECT_EQ(log, (std::vector<std::string>{"script engine", "logon"}));
    EXPECT_EQ(app->GetMainFrame(), nullptr);
}

// Mended: a refused connect names its cause before the program ends.
TEST_F(StartUpTest, AFailedFeedConnectEndsStartUpWithItsCause) {
    struct Case {
        int32_t status;
        const char* message;
    };
    const Case cases[] = {
        {3, "The data feed did not accept this user's identification."},
        {4, "The data feed could not load its field dictionary or reach its service."},
    };
    // Each round builds its own server, connection and application, because a failed start-up
    // can't be continued.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        Start();
        // The failure has to be set before InitInstance, which makes the one connect attempt.
        zebfake::SetConnectFailure(c.status);
        LogOnWith(dialogs::kIdOk);
        EXPECT_FALSE(app->InitInstance());
        // Exactly one message is shown, and its text depends on the feed's status, so 3 and 4 must
        // not share a general wording.
        EXPECT_EQ(dialogs.messages, (std::vector<std::string>{c.message}));
        // Nothing follows the failed connect: no trade window is made and no workspace opened.
        EXPECT_EQ(log.back(), "ZEBConnect");
        app->ExitInstance();
        EXPECT_EQ(app->GetMainFrame(), nullptr);
        EXPECT_EQ(GetMainFrame(), nullptr);
        // The application uses the old connection, so it has to go before the next Start replaces
        // that connection. The messages and the log are cleared so that each round is compared on
        // its own.
        app.reset();
        dialogs.messages.clear();
        log.clear();
    }
}

// At exit: pairs, the server connection, the feed, the report list, then the
// settings files and the profile.
TEST_F(StartUpTest, ExitTakesTheConnectionsDownBeforeSavingInOrder) {
    Start();
    LogOnWith(dialogs::kIdOk);
    ASSERT_TRUE(app->InitInstance());
    // The market windows remember their files' folders through the app.
    ASSERT_TRUE(GetMarketServices().setLastFolder);
    // The market windows pass the full path of a file, and the application keeps the folder.
    // "/data/imports/list.csv" is remembered as "/data/imports".
    GetMarketServices().setLastFolder("/data/imports/list.csv");
    EXPECT_EQ(GetMarketServices().lastFolder(), "/data/imports");
    // A quote sheet's row sets the panel's symbol.
    ASSERT_TRUE(GetMarketServices().setCurrentSymbol);
    GetMarketServices().setCurrentSymbol("ACME");
    EXPECT_EQ(app->GetMainFrame()->GetControlPanel().GetCurrentSymbol().symbol, "ACME");
    // Drops the start-up steps, so the comparison below sees the exit alone.
    log.clear();
    // Each feed call made during the exit must find the server connection already marked as
    // shutting down. This proves an order that the log can't show, because the connection doesn't
    // write to it.
    zebfake::SetCallObserver([this](const std::string& call) {
        log.push_back(call);
        EXPECT_NE(connection->GetFlags() & CServerConnection::kShuttingDown, 0) << call;
    });
    GetShellHooks().saveReportList = [this](const std::string&) { log.push_back("save reports"); };
    GetShellHooks().freeReportList = [this] { log.push_back("free reports"); };
    app->ExitInstance();
    EXPECT_EQ(log, (std::vector<std::string>{"ZEBDisconnect", "save reports", "free reports"}));
    // GetServerServices returns a reference and so always names some object. The cast shows that
    // it is no longer the connection.
    EXPECT_EQ(dynamic_cast<CServerConnection*>(&GetServerServices()), nullptr) << "uninstalled";
    EXPECT_EQ(app->GetMainFrame(), nullptr);
    // These functions work on the application and its frame, so they must be empty once those are
    // gone.
    EXPECT_FALSE(GetMarketServices().lastFolder);
    EXPECT_FALSE(GetMarketServices().setCurrentSymbol);
    EXPECT_TRUE(GetSessions().empty());
    EXPECT_TRUE(fs::exists(SessionsFilePath())) << "defaults written as changed";
    // Opens the profile again from its file, so the values seen are those that were really saved.
    const platform::ProfileStore saved(ProfilePath());
    EXPECT_EQ(saved.GetString("SETTINGS", "IMPORTPATH"), "/data/imports");
    EXPECT_TRUE(saved.GetInt("PRINTER", "DEVMODESIZE").has_value());
    app.reset();
}

TEST_F(StartUpTest, TheLastFolderComesFromTheProfile) {
    Start();
    {
        // The inner block saves the profile and closes it before an application reads it.
        platform::ProfileStore profile(ProfilePath());
        profile.SetString("SETTINGS", "IMPORTPATH", "/somewhere/else");
        profile.Save();
    }
    // Start made its application before the folder was stored. A new one on the same connection is
    // needed to pick up the value.
    app = std::make_unique<CChartApp>(*connection,
                                      CChartApp::Options{ProfilePath(), server->HostList()});
    LogOnWith(dialogs::kIdCancel);
    // The cancelled logon ends start-up early, and the folder must be known even so. The result
    // isn't of interest here.
    app->InitInstance();
    EXPECT_EQ(app->GetLastFolder(), "/somewhere/else");
}

}  // namespace
}  // namespace shell_test

namespace shell_test {
namespace {

// The program's own workspace: the first workspace holds a chart of the
// newest symbol the user entered, unmodified, so closing at once asks
// nothing; the recent-file command opens through it.
// The views reach the control panel through their services: a typed letter
// starts a symbol, a digit does not; the chart toolbar's buttons follow.
TEST_F(StartUpTest, TheViewsReachTheControlPanel) {
    Start();
    LogOnWith(dialogs::kIdOk);
    ASSERT_TRUE(app->InitInstance());
    CControlPanel& panel = app->GetMainFrame()->GetControlPanel();
    ViewServices& views = GetViewServices();
    // InitInstance fills in these services; before that the views have nothing to call.
    ASSERT_TRUE(views.startSymbolEntry);
    // A digit must not begin a symbol, so the edit must not end up holding it.
    views.startSymbolEntry('7');
    EXPECT_NE(panel.SymbolEdit().GetWindowText(), "7");
    views.startSymbolEntry('m');
    // The test accepts the letter in either case. The cast is needed because toupper isn't defined
    // for negative char values, and at() throws on an empty text where indexing would go wrong
    // silently.
    EXPECT_EQ(std::toupper(static_cast<unsigned char>(panel.SymbolEdit().GetWindowText().at(0))),
              'M');
    // One character in all: the typed letter replaces the symbol that was in the edit and isn't
    // added to it. The focus moves there too, so the next keys follow it.
    EXPECT_EQ(panel.SymbolEdit().GetWindowText().size(), 1u);
    EXPECT_EQ(platform::ui::GetFocus(), panel.SymbolEdit().GetHandle());

    views.checkToolButton(chart_ids::kCandles, true);
    EXPECT_TRUE(panel.ToolBar().IsButtonChecked(chart_ids::kCandles));
    // A tool button's checked and enabled states are set by separate calls, so the test tries one
    // after the other.
    views.enableToolButton(chart_ids::kCandles, false);
    EXPECT_FALSE(panel.ToolBar().IsButtonEnabled(chart_ids::kCandles));
    EXPECT_EQ(views.controlPanelWindow(), &panel);
}

TEST_F(StartUpTest, TheFirstWorkspaceIsAChartOfTheNewestSymbol) {
    Start();
    // Clears the hook set by Start, so that the program's own way of opening the first workspace
    // runs.
    GetShellHooks().openInitialWorkspace = {};
    // Puts a symbol into the list of recent ones before start-up, which should choose it for the
    // chart.
    app->Profile().SetString("SymbolMRU", "Sym 1", "ACME");
    std::vector<std::string> views;
    int32_t nextId = 1;
    // For the life of this object chart windows get recording views that write what they are told
    // into `views`, each under its own number.
    ScopedRecordViews charts(kViewKindChart, views, nextId);
    LogOnWith(dialogs::kIdOk);
    ASSERT_TRUE(app->InitInstance());
    CWorkspaceManager& workspace = app->GetMainFrame()->GetControlPanel().Workspace();
    EXPECT_EQ(workspace.ChildrenBackToFront().size(), 1u);
    // The order counts: view 1 gets its layout first and then the symbol, forced.
    EXPECT_EQ(views, (std::vector<std::string>{"1:default layout", "1:symbol ACME -1 0 forced"}));
    // Saving isn't asked about because the fresh workspace counts as unmodified; a question would
    // need an answer that this test doesn't prepare.
    EXPECT_TRUE(GetShellHooks().askSave());
    EXPECT_EQ(GetShellHooks().recentFileCount(), 0);
    // What the views read of the application and its frame.
    EXPECT_EQ(GetViewServices().currentSymbol().symbol, "ACME");
    app->SetNoticeTexts("Notice", "Alternative");
    EXPECT_EQ(GetViewServices().noticeText(), "Notice");
    EXPECT_EQ(GetViewServices().altNoticeText(), "Alternative");
    EXPECT_FALSE(GetViewServices().closeDisabled());
    app->GetMainFrame()->SetCloseDisabled(true);
    EXPECT_TRUE(GetViewServices().closeDisabled());
    EXPECT_EQ(GetViewServices().controlPanelWindow(), &app->GetMainFrame()->GetControlPanel());
    GetViewServices().broadcastToViews(4, 1);
    // The plain cast is good here because the recorder above makes the views of all chart windows.
    const auto* chart = static_cast<RecordView*>(workspace.ChildrenBackToFront()[0]->GetView());
    EXPECT_EQ(chart->broadcasts.back(), (std::pair<uint32_t, platform::ui::LPARAM>{4, 1}));
    // The chart's crosshairs button on the panel's toolbar.
    CControlPanel& panel = app->GetMainFrame()->GetControlPanel();
    GetViewServices().checkToolButton(CChartWnd::kCmdCrosshairs, true);
    EXPECT_TRUE(panel.ToolBar().IsButtonChecked(CChartWnd::kCmdCrosshairs));
    GetViewServices().checkToolButton(CChartWnd::kCmdCrosshairs, false);
    EXPECT_FALSE(panel.ToolBar().IsButtonChecked(CChartWnd::kCmdCrosshairs));

    const std::string path = UserData() + "/Saved.pmw";
    // Saving puts the file on the recent list, which was empty above and has one entry afterwards.
    // The charts are then closed, so the chart counted below must come from the file.
    ASSERT_TRUE(workspace.Save(path, true));
    workspace.CloseAllChildren();
    EXPECT_EQ(GetShellHooks().recentFileCount(), 1);
    EXPECT_TRUE(app->OnCommand(shell_ids::kRecentFileFirst));
    EXPECT_EQ(workspace.ChildrenBackToFront().size(), 1u);
    EXPECT_EQ(workspace.GetPath(), path);
    // A chart's "Copy Chart" has the workspace make a chart as a copy.
    ASSERT_TRUE(GetViewServices().newChartFrame);
    GetViewServices().newChartFrame();
    EXPECT_EQ(workspace.ChildrenBackToFront().size(), 2u);
    // The new view's last record marks it as a copy, which tells it from a chart opened with the
    // default layout.
    EXPECT_TRUE(views.back().ends_with(":clone")) << views.back();
}

// The first run as a trader sees it: the SENTIMENT tab's charts of PLMT
// with their studies and data from the servers; the frame rendered offscreen
// is kept beside the test program ("artifacts/first_run.png").
TEST_F(StartUpTest, TheFirstRunShowsTheSentimentChartsOfPlmt) {
    Start();
    GetShellHooks().openInitialWorkspace = {};
    // Must come before both the writing of the templates and InitInstance, as each makes real
    // chart windows.
    InstallChartView();
    // Start-up looks for the templates in the program's folder, so they are written there first,
    // by the same code that the build uses. No reason is wanted on failure, hence the null.
    ASSERT_TRUE(WriteBuiltInTemplates(platform::ProgramFolder() + "/Templates", nullptr));
    LogOnWith(dialogs::kIdOk);
    ASSERT_TRUE(app->InitInstance());
    CMainFrame& frame = *app->GetMainFrame();
    // The size a maximised frame has on a common screen, the charts tiled to it
    // as start-up tiles them to the maximised frame.
    frame.MoveWindow({0, 0, 1400, 900});
    frame.MdiTile(platform::ui::kMdiTileVertical);
    CControlPanel& panel = frame.GetControlPanel();
    std::vector<CChartWnd*> charts;
    // Front to back is the order in which the template lists its charts, so charts[0] should be
    // the one at the left.
    for (CBaseFrame* child : panel.Workspace().ChildrenFrontToBack()) {
        charts.push_back(dynamic_cast<CChartWnd*>(child->GetView()));
        ASSERT_NE(charts.back(), nullptr);
    }
    // Index 2 holds kind 3, Sentiment. The number is read from the table and follows it when the
    // template changes.
    ASSERT_EQ(charts.size(), BuiltInTemplates()[2].charts.size());
    // The bars arrive through the message loop, and a chart may have no series at all until then,
    // hence the null check. The wait ends when each chart has at least one bar.
    EXPECT_TRUE(server_test::PumpUntil([&] {
        return std::ranges::all_of(charts, [](CChartWnd* chart) {
            const CDataSeries* series = chart->Data().GetSeries();
            return series != nullptr && series->GetBarCount() > 0;
        });
    }));
    for (CChartWnd* chart : charts) EXPECT_EQ(chart->Data().symbol, "PLMT");
    EXPECT_EQ(panel.TabBar().GetButton(panel.TabBar().GetSelectedIndex())->label, "SENTIMENT");
    EXPECT_EQ(panel.SymbolEdit().GetWindowText(), "PLMT");
    EXPECT_EQ(panel.IntervalBar().GetButton(panel.IntervalBar().GetSelectedIndex())->label,
              "DAILY");
    EXPECT_EQ(panel.Workspace().GetTitle(), "Template: Sentiment");
    // Brings the buttons up to date as the idle loop would, so that the picture shows their proper
    // state.
    panel.OnIdleUpdateCmdUi();

    const QImage shot = platform::ui::WidgetOf(frame)->grab().toImage();
    const QString folder = QCoreApplication::applicationDirPath() + "/artifacts";
    QDir().mkpath(folder);
    EXPECT_TRUE(shot.save(folder + "/first_run.png"));
    // The two charts side by side fill the work area, the template's first
    // at the left.
    const platform::ui::Rect client = frame.GetMdiClient().GetClientRect();
    // With a client area 1392 wide the first chart goes from 0 to 696 and the second starts at 1 x
    // 1392 / 2 = 696. Both take the full height.
    for (size_t i = 0; i < charts.size(); ++i) {
        const platform::ui::Rect place =
            dynamic_cast<CBaseFrame*>(charts[i]->GetParent())->GetWindowRectInParent();
        EXPECT_EQ(place.left, static_cast<int32_t>(i) * client.Width() / 2);
        EXPECT_EQ(place.Height(), client.Height());
        EXPECT_EQ(place.Width(), client.Width() / 2);
    }
    // TearDown uninstalls the market windows' views but not the chart's, so this test removes what
    // it installed.
    InstallChildViewKind(kViewKindChart, {});
}

// The program's "New Quote Sheet" opens a sheet; a symbol typed into a row
// shows its live quote, and a tick flashes the cells it changed.
TEST_F(StartUpTest, NewQuoteSheetShowsLiveQuotesOfTypedSymbols) {
    Start();
    LogOnWith(dialogs::kIdOk);
    ASSERT_TRUE(app->InitInstance());
    // The fake feed is given this quote before the sheet asks for the symbol.
    zebfake::CompleteQuote(
        "QSX", {"QSX Corp",
                {{ZEB_QF_LAST_TRADE, 20.0}, {ZEB_QF_NET_CHANGE, 0.5}, {ZEB_QF_PREV_CLOSE, 19.5}},
                {}});
    CMainFrame* frame = app->GetMainFrame();
    // The command goes through the frame as a menu choice would; the answer 1 says it was handled.
    EXPECT_EQ(frame->SendMessage(platform::ui::kWmCommand, shell_ids::kNewQuoteSheet), 1);
    CWorkspaceManager& workspace = frame->GetControlPanel().Workspace();
    ASSERT_EQ(workspace.ChildrenBackToFront().size(), 1u);
    auto* sheet = dynamic_cast<CQuoteSheetWnd*>(workspace.ChildrenBackToFront()[0]->GetView());
    ASSERT_NE(sheet, nullptr);

    // Typing goes to the current cell, here the first column of the first row, and the sheet must
    // have the focus to get the keys.
    sheet->MakeCurrent(0, 0, false);
    platform::ui::SetFocus(*sheet);
    // Each key as the keyboard gives it: down, then its character.
    for (const char c : std::string("qsx\r")) {
        // The focus is looked up again for each key, because it needn't stay on the sheet: typing
        // opens an editor, and Return closes it.
        platform::ui::Window* focus = platform::ui::Window::FromHandle(platform::ui::GetFocus());
        ASSERT_NE(focus, nullptr);
        const platform::ui::WindowHandle target = focus->GetHandle();
        // The key message takes the upper-case letter as its code, while the character message
        // carries the letter as typed: 'q' goes down as 'Q' and then arrives as 'q'.
        const auto key = c == '\r'
                             ? platform::ui::kVkReturn
                             : static_cast<uint32_t>(std::toupper(static_cast<unsigned char>(c)));
        platform::ui::DispatchKeyDown(*focus, key, false, false);
        // Handling the key may destroy the window that got it, as Return can do with the editor.
        // Looking it up by handle gives null in that case, where the old pointer would dangle.
        if (platform::ui::Window* same = platform::ui::Window::FromHandle(target))
            platform::ui::DispatchChar(*same, static_cast<uint8_t>(c));
    }
    // Return has closed the editor and entered the symbol in upper case.
    EXPECT_EQ(sheet->GetEditor(), platform::ui::kNoWindow);
    std::vector<std::string> symbols;
    sheet->GetSymbols(symbols);
    EXPECT_EQ(symbols, std::vector<std::string>{"QSX"});
    constexpr int32_t kTradeColumn = 3;
    EXPECT_EQ(sheet->GetColumnValueByIndex(0, kTradeColumn), 20.0);

    // A tick with the last trade alone. The cell must show the new value and flash, without the
    // sheet being told to reload.
    zebfake::UpdateQuote("QSX", {{ZEB_QF_LAST_TRADE, 20.25}});
    EXPECT_EQ(sheet->GetColumnValueByIndex(0, kTradeColumn), 20.25);
    EXPECT_TRUE(sheet->GetRowItem(0)->IsFlashing(kTradeColumn));
    EXPECT_TRUE(dialogs.messages.empty());
}

// In the program a sheet sorts by a click on its header, and its symbols go
// to a file in the last folder (which it then remembers) and to a new list
// in "My Lists".
TEST_F(StartUpTest, AQuoteSheetSortsAndSavesItsSymbolsInTheProgram) {
    Start();
    LogOnWith(dialogs::kIdOk);
    ASSERT_TRUE(app->InitInstance());
    // The prices run against the alphabet, so the result shows whether the sheet sorted by price
    // or by symbol.
    zebfake::CompleteQuote("AAA", {"AAA Corp", {{ZEB_QF_LAST_TRADE, 30.0}}, {}});
    zebfake::CompleteQuote("BBB", {"BBB Corp", {{ZEB_QF_LAST_TRADE, 10.0}}, {}});
    CMainFrame* frame = app->GetMainFrame();
    ASSERT_EQ(frame->SendMessage(platform::ui::kWmCommand, shell_ids::kNewQuoteSheet), 1);
    CWorkspaceManager& workspace = frame->GetControlPanel().Workspace();
    ASSERT_EQ(workspace.ChildrenBackToFront().size(), 1u);
    auto* sheet = dynamic_cast<CQuoteSheetWnd*>(workspace.ChildrenBackToFront()[0]->GetView());
    ASSERT_NE(sheet, nullptr);
    sheet->SetSymbols({"AAA", "BBB"});

    constexpr int32_t kTradeColumn = 3;
    // The click needs the column's place on the screen, so the layout is taken after the symbols
    // are set.
    const CQuoteSheetLayout layout = sheet->CurrentLayout();
    const CQuoteSheetLayout::Column* trade = layout.FindColumn(kTradeColumn);
    ASSERT_NE(trade, nullptr);
    // The middle of the column keeps clear of its edges: for a column from 100 to 160 it is 130.
    // Three pixels below the header's top is still inside the header.
    const platform::ui::Point header{(trade->left + trade->right) / 2, layout.HeaderTop() + 3};
    // A click is the button going down and coming up at the same point, so both messages are sent.
    platform::ui::DispatchMouse(*sheet, platform::ui::kWmLButtonDown, platform::ui::kMkLButton,
                                header);
    platform::ui::DispatchMouse(*sheet, platform::ui::kWmLButtonUp, 0, header);
    std::vector<std::string> symbols;
    sheet->GetSymbols(symbols);
    // BBB at 10 comes before AAA at 30: the first click sorts upwards by value.
    EXPECT_EQ(symbols, (std::vector<std::string>{"BBB", "AAA"}));

    const std::string exported = (fs::path(UserData()) / "exports" / "symbols.txt").string();
    fs::create_directories(fs::path(exported).parent_path());
    std::string startedIn;
    // Notes the folder in which the dialog would open, then answers with the prepared file, whose
    // folder was created above.
    dialogs.prompt = [&](platform::ui::FileDialogRequest& request) {
        startedIn = request.initialFolder;
        request.path = exported;
        return platform::ui::kIdOk;
    };
    sheet->SendMessage(platform::ui::kWmCommand, quote_sheet_commands::kExportSymbols);
    // No folder has been remembered yet, so the dialog starts in the user's data folder. After the
    // export the chosen file's folder is the remembered one.
    EXPECT_EQ(startedIn, UserData());
    EXPECT_EQ(app->GetLastFolder(), fs::path(exported).parent_path().string());
    // Reads the whole file as it is, including line ends. The symbols stand in the sheet's sorted
    // order, one to a line, and the last line is ended too.
    std::ifstream in(exported);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "BBB\nAAA\n");

    sheet->SendMessage(platform::ui::kWmCommand, quote_sheet_commands::kToMyLists);
    // "My Lists" is empty at first, so the new file gets the first free number. The list is
    // entered under the sheet's name, not the file's.
    EXPECT_TRUE(fs::exists(fs::path(UserData()) / "Lists" / "List1.pml"));
    const CListFolder& myLists = connection->GetLists().GetFolder(CServerLists::kMyLists);
    EXPECT_NE(myLists.FindEntryByName("Quote Sheet"), nullptr);
    EXPECT_TRUE(dialogs.messages.empty());
}

}  // namespace
}  // namespace shell_test
