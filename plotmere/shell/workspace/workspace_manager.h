#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/gdi/device_context.h"
#include "platform/ui/window/frame_window.h"
#include "plotmere/charts/view/base_frame.h"
#include "plotmere/charts/view/view_services.h"
#include "plotmere/dialogs/settings/settings_values.h"
#include "plotmere/shell/workspace/recent_file_list.h"
#include "plotmere/shell/workspace/workspace_settings.h"

class CPairList;
namespace platform {
class ProfileStore;
}
namespace platform::ui {
class Menu;
}

// The answer to a question asked with a "Don't ask me this again." box:
// kIdYes, kIdNo or kIdCancel, and the box.
struct AskAgainAnswer {
    int32_t result = 2;
    bool dontAskAgain = false;
};

// What the workspace manager asks of the application; the shell fills it in
// from the application object, a test with its own folders and answers.
struct WorkspaceContext {
    // "SETTINGS", "DEFAULTS" and "Recent File List"; saved when a setting
    // changes.
    platform::ProfileStore* profile = nullptr;
    // Without a trailing separator: user templates.
    std::string userDataFolder;
    // Holds "Templates".
    std::string programFolder;
    // The open or save dialog on the workspace filter: kIdOk with the path.
    std::function<int32_t(bool save, std::string& path)> promptFileName;
    std::function<CurrentSymbol()> currentSymbol;
    // The pair definitions LoadPairLegs reads; null for none.
    CPairList* pairs = nullptr;
    // The program's menu, which every kind's shared menu starts from.
    std::function<std::unique_ptr<platform::ui::Menu>()> makeFrameMenu;
    // The question with the check box; unset, a Yes/No/Cancel message box
    // without it.
    std::function<AskAgainAnswer(const std::string& question)> askAgain;
    // The "Settings" dialog on the values, true on OK; unset, the dialog
    // isn't available and Settings does nothing.
    std::function<bool(SettingsValues& values)> settingsDialog;
};

// The set of open MDI child windows, the workspace: it makes the windows of
// each kind, tells them the workspace's notices, saves and loads workspace
// files (".pmw") and templates, keeps the recent-file list, asks before a
// modified workspace goes, prints the workspace, and holds the "SETTINGS"
// values with their dialog. It works on the MDI client of the frame it is
// attached to (the main frame's, or a print frame's).
//
// Every file is written to a temporary file beside it, synced to the disk and
// renamed, so a failed save (or a power cut) leaves the old file as it was. A
// load succeeds when the file opens and reads whole, however many windows it
// holds: every item placed, its checksum matching, nothing after its final
// group (ReadWorkspaceFrame). A damaged file keeps the windows read before
// the damage, reports "Load Error: ", and is not adopted as the workspace's
// file (the workspace is untitled and modified), so nothing is written over
// it unasked.
class CWorkspaceManager {
public:
    static constexpr const char* kRecentSection = "Recent File List";
    static constexpr int32_t kRecentSize = 10;
    static constexpr int32_t kRecentDisplayLength = 30;
    static constexpr const char* kTitleWorkspace = "Workspace: ";
    static constexpr const char* kTitleTemplate = "Template: ";
    static constexpr const char* kTitleUserTemplate = "User Template: ";
    // Chart frames: made for a load, as a new chart (its default layout) or
    // as a copy (taking over the chart being copied).
    static constexpr int32_t kChartForLoad = 0;
    static constexpr int32_t kChartNew = 1;
    static constexpr int32_t kChartCopy = 2;

    explicit CWorkspaceManager(WorkspaceContext context);
    // Writes the recent-file list back when it changed.
    ~CWorkspaceManager();
    CWorkspaceManager(const CWorkspaceManager&) = delete;
    CWorkspaceManager& operator=(const CWorkspaceManager&) = delete;

    // The frame whose MDI client holds the workspace. The first attach reads
    // the settings and the recent-file list.
    void Attach(platform::ui::MdiFrame& frame);
    // Before the frame goes: no window shows the manager's menus any more.
    void Release();
    platform::ui::MdiFrame* GetFrame() const { return m_frame; }

    // --- Windows. Each returns the new window's view, null when the kind has
    // no view installed or its frame can't be made.
    CChildView* CreateChartFrame(int32_t mode);
    CChildView* CreateQuoteSheetFrame(bool newWindow);
    // A frame of any kind as a load makes it (charts for loading, quote
    // sheets without their new-window step).
    CChildView* CreateFrameOfKind(int32_t kind);
    // New windows of the user's: the current symbol applied (not to quote
    // sheets); the workspace is modified.
    CChildView* NewChart();
    // A chart made as a copy (the chart's "Copy Chart").
    CChildView* NewChartFrame();
    CChildView* NewSeasonality();
    CChildView* NewLevel2();
    CChildView* NewQuoteSheet();

    // The child frames, front to back or back to front.
    std::vector<CBaseFrame*> ChildrenFrontToBack() const;
    std::vector<CBaseFrame*> ChildrenBackToFront() const;
    // 0x8009 to every window in the MDI client, deep, at once.
    void BroadcastToViews(uint32_t code, platform::ui::LPARAM value) const;
    // In template mode, the help page of a template window's title.
    void ShowTemplateHelp(const std::string& templateName) const;
    void RestoreChild(platform::ui::MdiChildFrame& child);
    void CloseAllChildren();
    // Before automatic and batch printing: a maximised window alone (those
    // behind it closed, the rest tiled), crosshairs and data windows off.
    void PrepareForPrint();
    // The largest right and bottom edge of the children, in the client's
    // coordinates.
    platform::ui::Point GetChildrenExtent() const;
    // The workspace as printed, in the DC's current mapping from its window
    // origin: a maximised active window's view alone, else every child back
    // to front as its frame outline, caption and view.
    void DrawWorkspace(platform::ui::DeviceContext& dc) const;
    // The print dialog, then one page for each copy. False when cancelled or
    // when the printing failed (a printer that can't start says why).
    bool PrintWorkspace() const;
    // After a template load: every view takes the interval, unless locked.
    void ApplyInterval(int32_t interval, int32_t second) const;
    // The current symbol names a pair: the front window shows the pair, the
    // next its first long leg, the third its first short leg. -1 when the
    // symbol is no pair, 0 without windows, else 1.
    int32_t LoadPairLegs();
    // True while some view still waits for its data.
    bool HasPendingWork() const;
    // The Settings dialog; what changed is stored.
    void EditSettings();
    // False while the program has no Settings dialog.
    bool CanEditSettings() const { return static_cast<bool>(m_context.settingsDialog); }

    // --- Files. Each returns success.
    // After the save question: one chart of the current symbol, untitled and
    // not modified.
    bool NewWorkspace();
    bool OpenWorkspace();
    bool OpenWorkspaceFile(const std::string& path);
    bool OpenRecentFile(int32_t index);
    bool SaveWorkspace();
    bool SaveWorkspaceAs();
    // "Plotmere.pmw" in the user's temporary folder, for automatic printing.
    bool SaveTempWorkspace();
    bool LoadTempWorkspace();
    // A built-in template (1..14) for an interval; user templates first when
    // they override. The views take the interval and second value.
    bool LoadTemplate(int32_t templateIndex, int32_t interval, int32_t second);
    // Before a modified workspace goes: true to go on. Yes goes on only when
    // the save succeeded.
    bool AskSave();

    // Writes the workspace; remember makes the file the workspace's.
    bool Save(const std::string& path, bool remember);
    struct LoadResult {
        bool opened = false;
        bool damaged = false;
        int32_t windows = 0;
        bool Succeeded() const { return opened && !damaged; }
    };
    // Replaces the windows with the file's (only once the file has opened).
    // keepSymbols: the windows keep their stored symbols; quiet: a file that
    // won't open is not reported; a template's windows without a title get
    // their help page's name.
    LoadResult Load(const std::string& path, bool keepSymbols, bool quiet,
                    int32_t templateIndex = -1);

    const std::string& GetTitle() const { return m_title; }
    const std::string& GetPath() const { return m_path; }
    bool IsTemplateMode() const { return m_templateMode; }
    int32_t GetTemplateIndex() const { return m_templateIndex; }
    bool IsModified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }
    const WorkspaceSettings& Settings() const { return m_settings; }
    // New defaults (the automatic runs' "make default"): what changed is
    // written to the profile and saved.
    void StoreSettings(const WorkspaceSettings& settings);
    // What the manager was made with, for a print frame's manager.
    const WorkspaceContext& Context() const { return m_context; }
    CRecentFileList& RecentFiles() { return m_recentFiles; }

private:
    CBaseFrame* CreateChildFrame(int32_t kind);
    platform::ui::Menu* SharedMenu(int32_t resource);
    void CloseChildren(const std::vector<CBaseFrame*>& frontToBack);
    void TileOldWorkspace(int32_t arrangement);
    bool OpenFile(const std::string& path, bool fromRecentList);
    void Adopt(const std::string& path);
    void Untitle();
    bool LoadTemplateFrom(const std::string& name, int32_t templateIndex, int32_t interval);
    void DrawChildren(platform::ui::DeviceContext& dc) const;
    void Report(const std::string& text) const;
    CurrentSymbol Current() const;

    WorkspaceContext m_context;
    platform::ui::MdiFrame* m_frame = nullptr;
    bool m_initialised = false;
    std::string m_title;
    CRecentFileList m_recentFiles;
    std::string m_path;
    bool m_templateMode = false;
    int32_t m_templateIndex = 0;
    bool m_modified = false;
    WorkspaceSettings m_settings;
    // The kinds' shared menus, by menu resource, made when first needed.
    std::map<int32_t, std::unique_ptr<platform::ui::Menu>> m_menus;
};
