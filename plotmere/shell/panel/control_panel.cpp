#include "plotmere/shell/panel/control_panel.h"

#include "plotmere/shell/frame/command_ids.h"

CControlPanel::CControlPanel(platform::ui::MdiFrame& frame) : m_frame(frame) {}

CControlPanel::~CControlPanel() {
    DestroyWindow();
}

bool CControlPanel::CreatePanel(const platform::ui::Rect& rect) {
    using namespace platform::ui;
    if (!Create(&m_frame, rect, kWsChild | kWsVisible | kWsClipChildren, kId)) return false;
    return m_frame.CreateMdiClient(*this, GetClientRect());
}

// Exit closes the frame once the command's route has ended, as closing it may
// destroy the windows the route runs through.
bool CControlPanel::OnCmdMsg(uint32_t id) {
    if (id != shell_ids::kAppExit) return false;
    m_frame.PostMessage(platform::ui::kWmClose);
    return true;
}

bool CControlPanel::OnCmdUi(platform::ui::CommandUi& ui) {
    if (ui.id != shell_ids::kAppExit) return false;
    ui.Enable();
    return true;
}

void CControlPanel::OnIdleUpdateCmdUi() {}

void CControlPanel::OnSize(uint32_t, int32_t cx, int32_t cy) {
    platform::ui::Window& client = m_frame.GetMdiClient();
    if (client.IsCreated()) client.MoveWindow({0, 0, cx, cy});
}
