/*
 * Starts and ends the charting program and joins its parts together. InitInstance prepares the
 * folders, runs the logon, loads the shared resources, creates the frame and connects the feed; a
 * logon that isn't accepted, or a frame or feed that fails, makes it return false. Other parts
 * reach the application through callbacks installed here: the view and market services, the shell
 * hooks and the command handlers. The frame is looked up when a callback runs, because it may be
 * gone by then. Feed statuses take their own path, through an atomic and a message posted to the
 * frame.
 */
#include "plotmere/shell/app/chart_app.h"

#include <atomic>
#include <cstdio>
#include <filesystem>

#include "platform/ui/dialog_service.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/resources/resource_table.h"
#include "platform/ui/window/frame_window.h"
#include "plotmere/charts/tools/line_defaults.h"
#include "plotmere/charts/tools/line_tool_ids.h"
#include "plotmere/charts/view/view_services.h"
#include "plotmere/core/messages/program_messages.h"
#include "plotmere/core/pairs/pair_list.h"
#include "plotmere/core/series/feed_services.h"
#include "plotmere/core/sessions/session_list.h"
#include "plotmere/core_ui/styles/shared_gdi_resources.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/install_dialogs.h"
#include "plotmere/dialogs/other/dlg_title.h"
#include "plotmere/feed/adapter.h"
#include "plotmere/scripting/engine/script_type_library.h"
#include "plotmere/server/connection/server_connection.h"
#include "plotmere/server/logon/logon_dialog.h"
#include "plotmere/server/routing/install_routing.h"
#include "plotmere/shell/app/file_prompt.h"
#include "plotmere/shell/app/frame_placement.h"
#include "plotmere/shell/app/printer_profile.h"
#include "plotmere/shell/app/product_site.h"
#include "plotmere/shell/app/profile_binary.h"
#include "plotmere/shell/app/shell_hooks.h"
#include "plotmere/shell/browser/browser_view.h"
#include "plotmere/shell/browser/url_templates.h"
#include "plotmere/shell/frame/command_ids.h"
#include "plotmere/shell/frame/main_frame.h"
#include "plotmere/shell/panel/chart_tool_bar_buttons.h"
#include "plotmere/shell/panel/control_panel.h"
#include "plotmere/shell/panel/panel_list_report.h"
#include "plotmere/shell/resources/panel_resources.h"
#include "plotmere/shell/resources/shell_icons.h"
#include "plotmere/shell/upgrade/upgrade_download_dlg.h"
#include "plotmere/windows/conditions/column_conditions_file.h"
#include "plotmere/windows/install_market_windows.h"
#include "plotmere/windows/market_services.h"

#ifndef PM_VERSION_MAJOR
// Only PM_VERSION_MAJOR is tested, so a build that defines it must define the minor and build
// numbers as well.
#define PM_VERSION_MAJOR 0
#define PM_VERSION_MINOR 0
#define PM_VERSION_BUILD 0
#endif

namespace {

// Set by the constructor and cleared by the destructor. The workspace hooks go through it instead
// of keeping a pointer to the application.
CChartApp* g_app = nullptr;

// What the data feed said last; a failed connect names its cause by it.
std::atomic<int32_t> g_lastFeedStatus{0};

constexpr const char* kSettings = "SETTINGS";
// InitInstance reads the last folder from this key and ExitInstance writes it back.
constexpr const char* kImportPath = "IMPORTPATH";
// A new browser window's page, on the product site: the quote of "%s".
constexpr const char* kBrowserQuotePage = "/quote?s=%s";

// The box has no owner window, so it also works when the main frame could not be created.
void Tell(const std::string& text) {
    platform::ui::GetDialogService().MessageBox(nullptr, text, CChartApp::kAppName,
                                                platform::ui::kMbOk | platform::ui::kMbIconStop);
}

// The default also covers 0, the value ConnectFeed sets beforehand, which remains when the feed
// fails without reporting any status.
std::string FeedFailureText(int32_t status) {
    switch (status) {
        case feed::kStatusIdentifyFailed:
            return "The data feed did not accept this user's identification.";
        case feed::kStatusNoConnection:
            return "The data feed could not load its field dictionary or reach its service.";
        default:
            return "The data feed could not connect.";
    }
}

}  // namespace

CChartApp* GetChartApp() {
    return g_app;
}

// The profile's path is worked out from m_options, not from the parameter, which has been moved
// from by then. This relies on m_options being declared before m_profile in the class.
CChartApp::CChartApp(CServerConnection& connection, Options options)
    : m_connection(connection),
      m_options(std::move(options)),
      m_profile(m_options.profilePath.empty()
                    ? platform::DefaultConfigFolder() + "/" + kProfileFileName
                    : m_options.profilePath) {
    g_app = this;
}

CChartApp::~CChartApp() {
    // The frame goes while g_app is still set. reset() empties m_frame before it deletes the
    // window, so a hook called during the destruction finds the application but no frame.
    m_frame.reset();
    if (g_app == this) g_app = nullptr;
}

// The steps of the platform the program was written for that have nothing to
// do here: the version check, the socket library and the component system.
bool CChartApp::InitInstance() {
    // The profile's file is made now, readable by its owner only.
    m_profile.Save();
    InstallSeriesRouting(m_connection);
    dialogs::InstallProgramDialogs();
    InstallMarketWindows();
    SetPanelReportMaker([] { return std::make_unique<CPanelListReport>(); });
    // Hooks are optional throughout: one that was not set is skipped.
    if (const auto& init = GetShellHooks().initScriptEngine) init();

    // The folders come before the logon because the URL templates, the default import folder and
    // the upgrader's target path are all built from them.
    m_folders = PrepareUserFolders();
    InstallBrowserView(
        {ProductSite(&m_profile) + kBrowserQuotePage, m_folders.program + "Templates/URL.cfg"});
    m_lastFolder = m_profile.GetString(kSettings, kImportPath).value_or(m_folders.userData);

    // The version and the host list must be on the connection before RunLogon, which hands that
    // connection to the logon dialog. An empty command line leaves the connection's own hosts in
    // place.
    m_connection.SetProgramVersion(GetVersion());
    if (!m_options.commandLine.empty()) m_connection.SetHostList(m_options.commandLine);

    const int32_t logon = RunLogon();
    // An upgrade ends the start here, before any frame or feed exists; the download needs only the
    // connection's upgrade address and the user data folder.
    if (logon == CLogonDlg::kResultUpgrade) {
        StartUpgrader();
        return false;
    }
    if (logon != dialogs::kIdOk) return false;

    // The shared fonts, icons, panel resources and line tool names are loaded before the frame
    // whose windows draw on them.
    LoadSharedState();
    SetFeedServices(feed::Services());
    if (!CreateMainFrame()) return false;
    // This also sets the default openInitialWorkspace hook, so it has to run before that hook is
    // looked up further down.
    InstallServices();
    if (feed::NeedsAppInfo()) {
        const ProgramVersion v = GetVersion();
        char name[64];
        // The longest possible name fits: 16 characters of text and space, three numbers of up to
        // 10 digits, two dots and the final null make 49 of the 64 bytes. The name is handed over
        // before ConnectFeed, so the feed has it when connecting.
        std::snprintf(name, sizeof name, "QuenlorPlotmere %u.%u.%u", v.major, v.minor, v.build);
        feed::SetAppInfo(name, 1, 15, 2008, 1);
    }
    if (!ConnectFeed()) return false;
    // The stored placement is applied only once the feed has connected; a refused connect returns
    // before this with just its message box.
    ShowFrameAsStored(*m_frame, m_profile);

    if (const auto& trade = GetShellHooks().createTradeWindow) trade(*m_frame);
    if (const auto& workspace = GetShellHooks().openInitialWorkspace) workspace(*m_frame);
    // The layout is computed after the trade window and the workspace have had their chance to add
    // to the frame.
    m_frame->RecalcLayout();
    m_frame->StartTickers();
    return true;
}

// The dialog's result decides how the start goes on: kIdOk continues, kResultUpgrade starts the
// upgrader, and anything else quits.
int32_t CChartApp::RunLogon() {
    CLogonDlg dialog(m_connection, m_profile);
    return dialog.DoModal();
}

void CChartApp::LoadSharedState() {
    platform::ui::ResourceTable& resources = platform::ui::ResourceTable::Instance();
    LoadSharedGdiResources();
    AddLineToolNames(resources);
    AddShellIcons(resources);
    AddPanelResources(resources);
    AddChartToolBarResources(resources);
    m_connection.GetPairList().LoadFolder(DefaultPairsFolder());
    // ExitInstance builds this same path for saveReportList; change both together, or the saved
    // list won't be found at the next start.
    if (const auto& load = GetShellHooks().loadReportList) {
        load(m_folders.userData + "/BatchReports.dat");
    }
    // The result is ignored, since false only means that the default printer was taken instead.
    RestorePrinterSettings();
    LoadColumnConditions();
    LoadLineDefaults();
    LoadSessions();
}

bool CChartApp::CreateMainFrame() {
    m_frame = std::make_unique<CMainFrame>(m_connection, m_profile);
    if (!m_frame->LoadFrame()) {
        // A frame that failed to load is dropped at once, so a non-null m_frame means a loaded one
        // to the code that tests it afterwards.
        m_frame.reset();
        Tell("The main window could not be created.");
        return false;
    }
    // The window handles are passed on only after LoadFrame has succeeded, because the connection
    // sends its notices to them.
    m_connection.SetNotifyWindow(m_frame->GetHandle());
    // The control panel is the connection's list window: it hears of the
    // list folders (0x81F6) as the server's directories fill them.
    m_connection.GetLists().SetListWindow(m_frame->GetControlPanel().GetHandle());
    return true;
}

// What the views and the command routes ask of the application.
void CChartApp::InstallServices() {
    // These callbacks hold a pointer to the application, which is why ExitInstance replaces the
    // whole structure with an empty one.
    ViewServices& views = GetViewServices();
    // The panel's workspace is marked as modified and the frame is returned for the caller's use;
    // null tells it that there is no frame.
    views.markMainFrameModified = [this]() -> platform::ui::Window* {
        if (!m_frame) return nullptr;
        m_frame->GetControlPanel().SetModified(true);
        return m_frame.get();
    };
    views.editTitle = EditTitle;
    views.applicationFont = [] { return GetSharedGdiResources().chartFont; };
    views.currentSymbol = [this] {
        return m_frame ? m_frame->GetControlPanel().GetCurrentSymbol() : CurrentSymbol{};
    };
    views.noticeText = [this] { return GetNoticeText(false); };
    views.altNoticeText = [this] { return GetNoticeText(true); };
    views.closeDisabled = [this] { return m_frame && m_frame->IsCloseDisabled(); };
    // The finder is copied into the callbacks below, so it stays valid after this function
    // returns, and each call sees the frame as it is then.
    const auto panel = [this]() -> CControlPanel* {
        return m_frame ? &m_frame->GetControlPanel() : nullptr;
    };
    views.showTemplateHelp = [this](const std::string& name) {
        if (m_frame) m_frame->GetControlPanel().Workspace().ShowTemplateHelp(name);
    };
    views.newChartFrame = [this] {
        if (m_frame) m_frame->GetControlPanel().Workspace().NewChartFrame();
    };
    InstallPanelServices(views);
    InstallWorkspaceHooks();
    MarketServices& market = GetMarketServices();
    // A quote sheet's or report's symbol becomes the panel's.
    market.setCurrentSymbol = [panel](const std::string& symbol) {
        if (CControlPanel* p = panel()) p->SetCurrentSymbol(symbol);
    };
    market.lastFolder = [this] { return m_lastFolder; };
    market.setLastFolder = [this](const std::string& path) { SetLastFolder(path); };
    market.refreshMyLists = [this] { m_connection.GetLists().RefreshMyLists(); };
    market.firstLongSymbol = [this](const std::string& pair, std::string& symbol) {
        return m_connection.GetPairList().GetFirstLongSymbol(pair, symbol);
    };
    market.pairList = [this] { return &m_connection.GetPairList(); };
    market.startAutoChart = [panel](CQuoteSheetWnd& sheet) {
        if (CControlPanel* p = panel()) p->StartAutoChart(sheet);
    };
    platform::ui::SetApplicationCommandHandler([this](uint32_t id) { return OnCommand(id); });
    platform::ui::SetApplicationCommandUiHandler(
        [this](platform::ui::CommandUi& ui) { return OnUpdateCommandUi(ui); });
}

// What the views ask of the control panel; each finds the panel anew, as
// the frame may be gone.
void CChartApp::InstallPanelServices(ViewServices& views) {
    // Null without a frame, in which case the callbacks below do nothing and controlPanelWindow
    // passes the null on.
    const auto panel = [this]() -> CControlPanel* {
        return m_frame ? &m_frame->GetControlPanel() : nullptr;
    };
    views.broadcastToViews = [panel](uint32_t code, platform::ui::LPARAM value) {
        if (panel()) panel()->BroadcastToViews(code, value);
    };
    views.checkToolButton = [panel](uint32_t command, bool checked) {
        if (panel()) panel()->CheckToolButton(command, checked);
    };
    views.enableToolButton = [panel](uint32_t command, bool enabled) {
        if (panel()) panel()->EnableToolButton(command, enabled);
    };
    views.showCurrentLineTool = [panel] {
        if (panel()) panel()->ShowCurrentLineTool();
    };
    views.startSymbolEntry = [panel](char typed) {
        if (panel()) panel()->StartSymbolEntry(typed);
    };
    views.controlPanelWindow = [panel]() -> platform::ui::Window* { return panel(); };
    views.symbolNotFound = [panel](const std::string& symbol) {
        if (panel()) panel()->TellSymbolNotFound(symbol);
    };
}

// The workspace manager answers the main frame's questions, unless another
// module (or a test) set its own before start-up. The hooks outlive the
// application: they find it, and its frame, anew each time.
void CChartApp::InstallWorkspaceHooks() {
    ShellHooks& hooks = GetShellHooks();
    // It captures nothing and starts from GetChartApp, unlike the finder in InstallPanelServices,
    // so a hook called after the application has gone gets null and not a dangling pointer.
    const auto panel = []() -> CControlPanel* {
        const CChartApp* app = GetChartApp();
        CMainFrame* frame = app ? app->GetMainFrame() : nullptr;
        return frame ? &frame->GetControlPanel() : nullptr;
    };
    const auto workspace = [panel]() -> CWorkspaceManager* {
        return panel() ? &panel()->Workspace() : nullptr;
    };
    if (!hooks.askSave) {
        // Without a workspace there is nothing to ask about, so the answer is true.
        hooks.askSave = [workspace] { return workspace() == nullptr || workspace()->AskSave(); };
    }
    if (!hooks.recentFileCount) {
        hooks.recentFileCount = [workspace] {
            return workspace() ? workspace()->RecentFiles().GetCount() : 0;
        };
    }
    if (!hooks.updateRecentFileMenu) {
        hooks.updateRecentFileMenu = [workspace](platform::ui::Menu& menu) {
            if (workspace()) workspace()->RecentFiles().UpdateMenu(menu);
        };
    }
    if (!hooks.openRecentFile) {
        hooks.openRecentFile = [panel](int32_t index) {
            if (panel()) panel()->OpenRecentFile(index);
        };
    }
    if (!hooks.openInitialWorkspace) {
        // The frame comes as an argument from InitInstance, so this one needs no lookup.
        hooks.openInitialWorkspace = [](CMainFrame& frame) {
            frame.GetControlPanel().OpenInitialWorkspace();
        };
    }
}

// Unlike the program this was modelled on, a refused connect says why before
// the program ends.
bool CChartApp::ConnectFeed() {
    // Cleared first, so that a failure is not explained by a status left over from before.
    g_lastFeedStatus = 0;
    // The callback is registered before Connect so that statuses reported during the call are
    // caught. The frame's handle comes back as the callback's user value and names the window to
    // post to.
    feed::SetStatusCallback(&CChartApp::OnFeedStatus, m_frame->GetHandle());
    if (feed::Connect()) return true;
    Tell(FeedFailureText(g_lastFeedStatus.load()));
    return false;
}

void CChartApp::OnFeedStatus(int32_t status, uint32_t user) {
    // Stored before the switch, because a status that posts nothing may still be the one
    // FeedFailureText needs. Status 2, for example, is stored and posted as kConnectionFeedDown,
    // while an identification failure that matches no case is only stored.
    g_lastFeedStatus = status;
    uint32_t code = 0;
    switch (status) {
        case 1:
            code = kConnectionFeedUp;
            break;
        case 2:
            code = kConnectionFeedDown;
            break;
        case 101:
            code = kConnectionFeed101;
            break;
        case 102:
            code = kConnectionFeed102;
            break;
        default:
            return;
    }
    // Posted, not sent: the callback may be on a feed thread, and the frame handles the message
    // later on its own.
    platform::ui::PostMessage(user, kWmConnection, code, 0);
}

// This follows a failed start too, when there may be no frame; resetting the empty pointer then
// does nothing. The window goes first, then the callbacks, and after them the connections.
void CChartApp::ExitInstance() {
    // Start-up may have stopped after making the frame; it goes without its
    // close processing.
    m_frame.reset();
    // Both handlers hold a pointer to the application, so they are emptied before it goes.
    platform::ui::SetApplicationCommandHandler({});
    platform::ui::SetApplicationCommandUiHandler({});
    GetViewServices() = {};
    MarketServices& market = GetMarketServices();
    market.setCurrentSymbol = {};
    market.lastFolder = {};
    market.setLastFolder = {};
    market.refreshMyLists = {};
    market.startAutoChart = {};

    // The pair list belongs to the connection and is saved before that is shut down.
    m_connection.GetPairList().SaveAll();
    m_connection.Shutdown();
    feed::Disconnect();
    UninstallSeriesRouting();
    if (const auto& save = GetShellHooks().saveReportList)
        save(m_folders.userData + "/BatchReports.dat");
    if (const auto& free = GetShellHooks().freeReportList) free();
    DestroySharedCursors();
    FreeUrlTemplates();
    SavePrinterSettings();
    SaveLineDefaults();
    FreeSessions();
    // A loaded library is the sign that the function list has been built, so the two are cleared
    // together. Clearing only the list would make BuildScriptFunctionList return it empty from
    // then on.
    if (LoadedScriptTypeLibrary() != nullptr) {
        m_scriptFunctions.clear();
        SetLoadedScriptTypeLibrary(nullptr);
    }
    // An empty folder is not written, which leaves the stored one for the next start.
    if (!m_lastFolder.empty()) m_profile.SetString(kSettings, kImportPath, m_lastFolder);
    m_profile.Save();
}

bool CChartApp::OnIdle(int32_t count) {
    // The update is sent only on the first idle pass, when count is 0, and not repeated until a
    // new idle period begins. The false result says that no further passes are wanted.
    if (count == 0 && m_frame && m_frame->IsCreated()) {
        m_frame->SendMessage(platform::ui::kWmIdleUpdateCmdUi);
    }
    return false;
}

std::optional<std::vector<uint8_t>> CChartApp::ReadProfileBinary(std::string_view section,
                                                                 std::string_view key,
                                                                 size_t size) const {
    // The leading :: is needed here and in the wrappers below, since the plain name would find
    // this member and not the free function.
    return ::ReadProfileBinary(m_profile, section, key, size);
}

bool CChartApp::WriteProfileBinary(std::string_view section, std::string_view key,
                                   std::span<const uint8_t> data) {
    // The file is saved only if the value was set, and the result is true only if both steps
    // succeeded.
    return ::WriteProfileBinary(m_profile, section, key, data) && m_profile.Save();
}

void CChartApp::SavePrinterSettings() {
    ::SavePrinterSettings(m_profile);
    m_profile.Save();
}

bool CChartApp::RestorePrinterSettings() {
    return ::RestorePrinterSettings(m_profile);
}

void CChartApp::SetLastFolder(const std::string& path) {
    if (std::optional<std::string> folder = FolderOfPath(path)) m_lastFolder = std::move(*folder);
}

int32_t CChartApp::PromptFileName(bool save, std::string& path,
                                  const std::optional<std::string>& initialFolder,
                                  int32_t filterIndex) {
    return ::PromptFileName(save, path, initialFolder, filterIndex, m_folders.userData);
}

std::optional<std::string> CChartApp::NewListFileName() const {
    return ::NewListFileName(m_folders.userData);
}

// Version 2.5 build 7 gives "Version: 2.5 build 7". The server text stays empty without a
// connection, which is what makes CDlgAbout hide that line.
AboutText CChartApp::MakeAboutText() const {
    AboutText text;
    const ProgramVersion v = GetVersion();
    char line[320];
    std::snprintf(line, sizeof line, "Version: %u.%u build %u", v.major, v.minor, v.build);
    text.version = line;
    if (m_connection.IsConnected()) {
        const ServerAddress server = m_connection.GetConnectedServer();
        // snprintf cuts a very long host name to fit the buffer and does not write past its end.
        std::snprintf(line, sizeof line, "Server: %s:%u", server.host.c_str(), server.port);
        text.server = line;
    }
    text.status = m_connection.GetStatusText();
    text.service = "Service: " + feed::ServiceName();
    return text;
}

void CChartApp::ShowAbout() {
    CDlgAbout dialog(MakeAboutText());
    dialog.DoModal();
}

void CChartApp::StartUpgrader() {
    const std::string target = m_folders.userData + "/" + kUpgraderFileName;
    // A downloadUpgrader hook replaces the built-in download entirely and receives the same
    // address and target.
    if (const auto& download = GetShellHooks().downloadUpgrader) {
        download(m_connection.GetUpgradeAddress(), target);
        return;
    }
    RunUpgradeDownload(m_connection.GetUpgradeAddress(), target);
}

// The type library is left where every new script session finds it.
const std::vector<ScriptFunctionEntry>& CChartApp::BuildScriptFunctionList() {
    if (LoadedScriptTypeLibrary() != nullptr) return m_scriptFunctions;
    const ShellHooks& hooks = GetShellHooks();
    const enable::TypeLibrary* library =
        hooks.loadScriptTypeLibrary ? hooks.loadScriptTypeLibrary() : nullptr;
    // A failed load isn't remembered: the list is returned empty and the next call tries again.
    if (library == nullptr) return m_scriptFunctions;
    SetLoadedScriptTypeLibrary(library);
    // Without a catalogue hook the list is made from the library's own functions alone.
    const std::vector<const DataTypeEntry*> catalogue =
        hooks.dataTypeCatalogue ? hooks.dataTypeCatalogue() : std::vector<const DataTypeEntry*>{};
    m_scriptFunctions = MakeScriptFunctionList(*library, catalogue);
    return m_scriptFunctions;
}

ProgramVersion CChartApp::GetVersion() const {
    return {PM_VERSION_MAJOR, PM_VERSION_MINOR, PM_VERSION_BUILD};
}

bool CChartApp::OnCommand(uint32_t id) {
    if (id == shell_ids::kAppAbout) {
        ShowAbout();
        return true;
    }
    // The index counts from the first id, so kRecentFileFirst + 2 opens index 2. The command
    // counts as handled even when no hook is set.
    if (id >= shell_ids::kRecentFileFirst && id <= shell_ids::kRecentFileLast) {
        if (const auto& open = GetShellHooks().openRecentFile) {
            open(static_cast<int32_t>(id - shell_ids::kRecentFileFirst));
        }
        return true;
    }
    return false;
}

bool CChartApp::OnUpdateCommandUi(platform::ui::CommandUi& ui) {
    if (ui.id == shell_ids::kAppAbout) {
        ui.Enable();
        return true;
    }
    // Only the first entry depends on the count and is disabled when there are no recent files or
    // no hook to ask; the later ones are simply enabled.
    if (ui.id == shell_ids::kRecentFileFirst) {
        const auto& count = GetShellHooks().recentFileCount;
        ui.Enable(count && count() > 0);
        return true;
    }
    if (ui.id > shell_ids::kRecentFileFirst && ui.id <= shell_ids::kRecentFileLast) {
        ui.Enable();
        return true;
    }
    return false;
}
