#include "plotmere/shell/panel/control_panel.h"

#include <optional>
#include <string>

#include "platform/base/folders.h"
#include "platform/base/profile_store.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/message_ids.h"
#include "plotmere/charts/view/base_frame.h"
#include "plotmere/charts/view/child_view_kinds.h"
#include "plotmere/dialogs/other/dlg_ask_again.h"
#include "plotmere/dialogs/settings/dlg_settings.h"
#include "plotmere/shell/app/chart_app.h"
#include "plotmere/shell/app/file_prompt.h"
#include "plotmere/shell/frame/command_ids.h"
#include "plotmere/shell/frame/main_menu.h"

namespace {

// The application's folders, or the platform's when there is no application
// (a frame made on its own).
UserFolders FoldersOfApplication() {
    if (const CChartApp* app = GetChartApp()) return app->Folders();
    return {platform::ProgramFolder() + '/', platform::UserDataFolder()};
}

struct NewWindowCommand {
    uint32_t id;
    int32_t kind;
};

constexpr NewWindowCommand kNewWindowCommands[] = {
    {shell_ids::kNewChart, kViewKindChart},
    {shell_ids::kNewSeasonality, kViewKindSeasonality},
    {shell_ids::kNewQuoteSheet, kViewKindQuoteSheet},
    {shell_ids::kNewLevel2, kViewKindLevel2},
};

}  // namespace

CControlPanel::CControlPanel(platform::ui::MdiFrame& frame, platform::ProfileStore& profile,
                             CPairList* pairs)
    : m_frame(frame), m_profile(profile), m_workspace([&] {
          const UserFolders folders = FoldersOfApplication();
          WorkspaceContext context;
          context.profile = &profile;
          context.userDataFolder = folders.userData;
          context.programFolder = folders.program;
          context.promptFileName = [userData = folders.userData](bool save, std::string& path) {
              return PromptFileName(save, path, std::nullopt, kFilterWorkspace, userData);
          };
          context.currentSymbol = [this] { return m_current; };
          context.pairs = pairs;
          context.makeFrameMenu = MakeMainMenu;
          context.askAgain = [](const std::string& question) {
              AskAgainAnswer answer;
              answer.result = AskAgain(question, /*withCancel=*/true, answer.dontAskAgain);
              return answer;
          };
          context.settingsDialog = RunSettingsDialog;
          return context;
      }()) {}

CControlPanel::~CControlPanel() {
    DestroyWindow();
}

bool CControlPanel::CreatePanel(const platform::ui::Rect& rect) {
    using namespace platform::ui;
    m_current = {m_profile.GetString("SymbolMRU", "Sym 1").value_or(""), -1, 0};
    if (m_current.symbol.empty()) m_current.symbol = kFirstSymbol;
    if (!Create(&m_frame, rect, kWsChild | kWsVisible | kWsClipChildren, kId)) return false;
    if (!m_frame.CreateMdiClient(*this, GetClientRect())) return false;
    m_workspace.Attach(m_frame);
    return true;
}

void CControlPanel::OnDestroy() {
    m_workspace.Release();
}

void CControlPanel::ApplyCurrentSymbol() {
    if (m_current.symbol.empty()) return;
    m_workspace.BroadcastToViews(platform::ui::kBroadcastApplySymbol, 0);
}

void CControlPanel::OpenInitialWorkspace() {
    m_workspace.NewWorkspace();
    m_workspace.SetModified(false);
}

void CControlPanel::OpenRecentFile(int32_t index) {
    if (m_workspace.OpenRecentFile(index)) ApplyCurrentSymbol();
}

// A kind whose views this build lacks is grayed in the menus; a command that
// comes anyway says so.
void CControlPanel::NewWindowOfKind(int32_t kind) {
    CChildView* view = nullptr;
    switch (kind) {
        case kViewKindChart:
            view = m_workspace.NewChart();
            break;
        case kViewKindSeasonality:
            view = m_workspace.NewSeasonality();
            break;
        case kViewKindQuoteSheet:
            view = m_workspace.NewQuoteSheet();
            break;
        case kViewKindLevel2:
            view = m_workspace.NewLevel2();
            break;
        default:
            return;
    }
    if (view != nullptr) return;
    const std::string name = FindChildFrameTraits(kind)->kindName;
    platform::ui::GetDialogService().MessageBox(
        nullptr, name + " windows are not available in this version of Plotmere.", "Plotmere",
        platform::ui::kMbOk | platform::ui::kMbIconExclamation);
}

// Exit closes the frame once the command's route has ended, as closing it may
// destroy the windows the route runs through.
bool CControlPanel::OnCmdMsg(uint32_t id) {
    using namespace shell_ids;
    for (const NewWindowCommand& command : kNewWindowCommands) {
        if (command.id != id) continue;
        NewWindowOfKind(command.kind);
        return true;
    }
    switch (id) {
        case kAppExit:
            m_frame.PostMessage(platform::ui::kWmClose);
            return true;
        case kNewWorkspace:
            if (m_workspace.NewWorkspace()) ApplyCurrentSymbol();
            return true;
        case kOpenWorkspace:
            if (m_workspace.OpenWorkspace()) ApplyCurrentSymbol();
            return true;
        case kSaveWorkspace:
            m_workspace.SaveWorkspace();
            return true;
        case kSaveWorkspaceAs:
            m_workspace.SaveWorkspaceAs();
            return true;
        case kPrintWorkspace:
            m_workspace.PrintWorkspace();
            return true;
        case kWindowCascade:
            m_frame.MdiCascade();
            return true;
        case kWindowTileHorizontally:
            m_frame.MdiTile(platform::ui::kMdiTileHorizontal);
            return true;
        case kWindowTileVertically:
            m_frame.MdiTile(platform::ui::kMdiTileVertical);
            return true;
        case kSettings:
            m_workspace.EditSettings();
            return true;
        default:
            return false;
    }
}

bool CControlPanel::OnCmdUi(platform::ui::CommandUi& ui) {
    using namespace shell_ids;
    for (const NewWindowCommand& command : kNewWindowCommands) {
        if (command.id != ui.id) continue;
        ui.Enable(FindChildViewKind(command.kind) != nullptr);
        return true;
    }
    switch (ui.id) {
        case kAppExit:
        case kNewWorkspace:
        case kOpenWorkspace:
        case kSaveWorkspace:
        case kSaveWorkspaceAs:
        case kPrintWorkspace:
            ui.Enable();
            return true;
        case kWindowCascade:
        case kWindowTileHorizontally:
        case kWindowTileVertically:
            ui.Enable(!m_workspace.ChildrenBackToFront().empty());
            return true;
        case kSettings:
            ui.Enable(m_workspace.CanEditSettings());
            return true;
        default:
            return false;
    }
}

void CControlPanel::OnIdleUpdateCmdUi() {}

void CControlPanel::OnSize(uint32_t, int32_t cx, int32_t cy) {
    platform::ui::Window& client = m_frame.GetMdiClient();
    if (client.IsCreated()) client.MoveWindow({0, 0, cx, cy});
}
