#pragma once

#include "platform/ui/window/frame_window.h"
#include "plotmere/shell/workspace/workspace_manager.h"

// A second MDI frame that automatic and batch printing lay a workspace out
// in, hidden, with a workspace manager of its own; it lives for one print
// run.
class CPrintFrame final : public platform::ui::MdiFrame {
public:
    explicit CPrintFrame(WorkspaceContext context);
    ~CPrintFrame() override;

    CWorkspaceManager& Workspace() { return m_workspace; }

protected:
    // The manager works on this frame's MDI client from its creation, and
    // lets it go before the frame goes.
    void OnCreate() override;
    void OnDestroy() override;

private:
    CWorkspaceManager m_workspace;
};
