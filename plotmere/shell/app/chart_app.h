#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/profile_store.h"
#include "platform/ui/window/command_ui.h"
#include "plotmere/server/protocol/program_version.h"
#include "plotmere/shell/app/about_dialog.h"
#include "plotmere/shell/app/script_functions.h"
#include "plotmere/shell/app/user_folders.h"

class CMainFrame;
class CServerConnection;
struct ViewServices;

// The program's application object: it brings the system up in a fixed order
// (the logon, the shared resources, the main frame, the data feed), takes it
// down again at exit, and offers the small services other parts ask of the
// application: the profile and its binary values, printer settings, the user
// folders, the open and save dialog, new list names, the about box and the
// script function list. One exists while the program runs; the server
// connection, which is also the series router and holds the pairs, is made
// before it and outlives it.
class CChartApp {
public:
    static constexpr const char* kAppName = "Plotmere";
    // The profile file in the user's configuration folder.
    static constexpr const char* kProfileFileName = "Quenlor.ini";

    struct Options {
        // The profile's file; empty for kProfileFileName in the configuration
        // folder.
        std::string profilePath;
        // The command line: the servers to try, empty for the defaults.
        std::string commandLine;
    };

    CChartApp(CServerConnection& connection, Options options);
    ~CChartApp();
    CChartApp(const CChartApp&) = delete;
    CChartApp& operator=(const CChartApp&) = delete;

    // Brings the program up; false when it must quit (the user did not log on,
    // an upgrade was chosen, the main frame or the data feed failed; a
    // failure has been reported). ExitInstance follows either way.
    bool InitInstance();
    // Saves what changed and takes the connections down, in a fixed order.
    void ExitInstance();
    // The idle processing between messages: the main frame's state updates.
    // True while there is more to do.
    bool OnIdle(int32_t count);
    // The data feed's status callback, on any thread: posts 0x81F4 with
    // 11 to 14 for statuses 1, 2, 101 and 102 to the window `user` names.
    static void OnFeedStatus(int32_t status, uint32_t user);

    platform::ProfileStore& Profile() { return m_profile; }
    // A binary value of exactly `size` bytes; nothing otherwise.
    std::optional<std::vector<uint8_t>> ReadProfileBinary(std::string_view section,
                                                          std::string_view key, size_t size) const;
    // Written to the profile's file at once.
    bool WriteProfileBinary(std::string_view section, std::string_view key,
                            std::span<const uint8_t> data);
    void SavePrinterSettings();
    // False when the stored printer was not taken (the default printer in
    // landscape was).
    bool RestorePrinterSettings();

    const UserFolders& Folders() const { return m_folders; }
    // The folder of the file the user chose last, which the next import starts
    // in; a path without a folder leaves it as it is.
    void SetLastFolder(const std::string& path);
    const std::string& GetLastFolder() const { return m_lastFolder; }
    // The program's open or save dialog (file_prompt.h), starting in the user
    // data folder when no folder is given.
    int32_t PromptFileName(bool save, std::string& path,
                           const std::optional<std::string>& initialFolder, int32_t filterIndex);
    std::optional<std::string> NewListFileName() const;

    // The about box on the version, the server, the connection's status and
    // the data feed.
    void ShowAbout();
    AboutText MakeAboutText() const;
    // The upgrade download into the user data folder.
    void StartUpgrader();
    // Built once, when the script type library is first loaded (its functions
    // and the catalogue's); empty while the type library can't be had.
    const std::vector<ScriptFunctionEntry>& BuildScriptFunctionList();

    // The application-wide notice and its alternative, which a view shows at
    // its top right when its notice is on; empty until set.
    const std::string& GetNoticeText(bool alternative) const {
        return alternative ? m_altNoticeText : m_noticeText;
    }
    void SetNoticeTexts(std::string notice, std::string alternative) {
        m_noticeText = std::move(notice);
        m_altNoticeText = std::move(alternative);
    }

    ProgramVersion GetVersion() const;
    CMainFrame* GetMainFrame() const { return m_frame.get(); }

    // The application's commands (the about box, the recent files) and their
    // states, last in every route.
    bool OnCommand(uint32_t id);
    bool OnUpdateCommandUi(platform::ui::CommandUi& ui);

private:
    int32_t RunLogon();
    void LoadSharedState();
    bool CreateMainFrame();
    bool ConnectFeed();
    void InstallServices();
    void InstallPanelServices(ViewServices& views);
    void InstallWorkspaceHooks();

    CServerConnection& m_connection;
    Options m_options;
    platform::ProfileStore m_profile;
    UserFolders m_folders;
    std::string m_lastFolder;
    std::unique_ptr<CMainFrame> m_frame;
    std::vector<ScriptFunctionEntry> m_scriptFunctions;
    std::string m_noticeText;
    std::string m_altNoticeText;
};

// The application while it exists, else null.
CChartApp* GetChartApp();
