#pragma once

#include <cstdint>

#include "platform/ui/window/command_ui.h"
#include "platform/ui/window/frame_window.h"
#include "platform/ui/window/window.h"
#include "plotmere/charts/view/view_services.h"
#include "plotmere/shell/workspace/workspace_manager.h"

class CPairList;
namespace platform {
class ProfileStore;
}

// The child that fills the main frame above its status bar. It hosts the
// frame's MDI client and lays it out; in this form the client fills it. It
// owns the workspace manager, which works on that client, and the current
// symbol every unlocked view shows. The frame offers it every command before
// its own routing, so the commands it handles work whichever child window is
// active.
class CControlPanel final : public platform::ui::Window {
public:
    // The id of the frame's first pane.
    static constexpr uint32_t kId = 59648;
    // The current symbol on a first run, before any symbol was entered.
    static constexpr const char* kFirstSymbol = "PLMT";

    CControlPanel(platform::ui::MdiFrame& frame, platform::ProfileStore& profile, CPairList* pairs);
    ~CControlPanel() override;

    // The panel as a visible child of the frame, and the frame's MDI client
    // inside it; false when either can't be made. The current symbol starts
    // as the newest of the symbol history ("SymbolMRU"), else kFirstSymbol.
    bool CreatePanel(const platform::ui::Rect& rect);

    // The panel's commands: true when handled.
    bool OnCmdMsg(uint32_t id);
    bool OnCmdUi(platform::ui::CommandUi& ui);
    // While the program is idle: the states of the panel's buttons.
    void OnIdleUpdateCmdUi();

    CWorkspaceManager& Workspace() { return m_workspace; }
    // The workspace's modified flag, which any window sets through the main
    // frame when its contents or settings change.
    void SetModified(bool modified) { m_workspace.SetModified(modified); }
    bool IsModified() const { return m_workspace.IsModified(); }

    const CurrentSymbol& GetCurrentSymbol() const { return m_current; }
    // Every view that isn't locked takes the current symbol.
    void ApplyCurrentSymbol();
    // Start-up's workspace: a fresh one with a chart of the current symbol,
    // not yet modified.
    void OpenInitialWorkspace();
    // The recent-file command's entry (0 the newest).
    void OpenRecentFile(int32_t index);

protected:
    void OnSize(uint32_t type, int32_t cx, int32_t cy) override;
    void OnDestroy() override;

private:
    void NewWindowOfKind(int32_t kind);

    platform::ui::MdiFrame& m_frame;
    platform::ProfileStore& m_profile;
    CurrentSymbol m_current;
    CWorkspaceManager m_workspace;
};
