#pragma once

#include <cstdint>

#include "platform/ui/window/command_ui.h"
#include "platform/ui/window/frame_window.h"
#include "platform/ui/window/window.h"

// The child that fills the main frame above its status bar. It hosts the
// frame's MDI client and lays it out; in this form the client fills it. The
// frame offers it every command before its own routing, so the commands it
// handles work whichever child window is active.
class CControlPanel final : public platform::ui::Window {
public:
    // The id of the frame's first pane.
    static constexpr uint32_t kId = 59648;

    explicit CControlPanel(platform::ui::MdiFrame& frame);
    ~CControlPanel() override;

    // The panel as a visible child of the frame, and the frame's MDI client
    // inside it; false when either can't be made.
    bool CreatePanel(const platform::ui::Rect& rect);

    // The panel's commands: true when handled.
    bool OnCmdMsg(uint32_t id);
    bool OnCmdUi(platform::ui::CommandUi& ui);
    // While the program is idle: the states of the panel's buttons.
    void OnIdleUpdateCmdUi();

    // The workspace's modified flag, which any window sets through the main
    // frame when its contents or settings change.
    void SetModified(bool modified) { m_modified = modified; }
    bool IsModified() const { return m_modified; }

protected:
    void OnSize(uint32_t type, int32_t cx, int32_t cy) override;

private:
    platform::ui::MdiFrame& m_frame;
    bool m_modified = false;
};
