#include "platform/ui/window/frame_window.h"

#include <utility>

#include "platform/ui/window/window_host.h"

namespace platform::ui {
namespace {

constexpr uint32_t kMdiChildStyle = kWsChild | kWsCaption | kWsThickFrame;

CommandHandler& ApplicationHandler() {
    static CommandHandler handler;
    return handler;
}

}  // namespace

void SetApplicationCommandHandler(CommandHandler handler) {
    ApplicationHandler() = std::move(handler);
}

bool RouteToApplication(uint32_t id) {
    return ApplicationHandler() && ApplicationHandler()(id);
}

void FrameWindow::SetActiveView(Window* view) {
    m_view = view ? view->GetHandle() : kNoWindow;
}

Window* FrameWindow::GetActiveView() const {
    return Window::FromHandle(m_view);
}

bool FrameWindow::RouteCommand(uint32_t id) {
    return RouteInFrame(id) || RouteToApplication(id);
}

bool FrameWindow::RouteInFrame(uint32_t id) {
    if (Window* view = GetActiveView(); view && view->SendMessage(kWmCommand, id) != 0) return true;
    return OnCommand(id);
}

LRESULT FrameWindow::WindowProc(uint32_t message, WPARAM wParam, LPARAM lParam) {
    if (message == kWmCommand) return RouteCommand(static_cast<uint32_t>(wParam & 0xFFFF)) ? 1 : 0;
    return Window::WindowProc(message, wParam, lParam);
}

void FrameWindow::Maximize() {
    if (m_zoomed || !IsCreated()) return;
    m_normal = GetWindowRectInParent();
    m_zoomed = true;
    if (GetParent() == nullptr) {
        ModifyStyle(0, kWsMaximize);
        MoveWindow(ScreenWorkArea());
        return;
    }
    m_frameStyle = GetStyle() & (kWsCaption | kWsThickFrame);
    ModifyStyle(m_frameStyle, kWsMaximize);
    MoveWindow(GetParent()->GetClientRect());
}

void FrameWindow::Restore() {
    if (!m_zoomed) return;
    m_zoomed = false;
    ModifyStyle(kWsMaximize, m_frameStyle);
    m_frameStyle = 0;
    MoveWindow(m_normal);
}

WindowPlacement FrameWindow::GetWindowPlacement() const {
    WindowPlacement placement;
    placement.showCmd = m_zoomed ? kSwShowMaximized : kSwShowNormal;
    placement.normalPosition = m_zoomed ? m_normal : GetWindowRectInParent();
    return placement;
}

void FrameWindow::SetWindowPlacement(const WindowPlacement& placement) {
    Restore();
    MoveWindow(placement.normalPosition);
    if (placement.showCmd == kSwShowMaximized) Maximize();
}

bool MdiChildFrame::CreateChild(MdiFrame& frame, const Rect& rect, std::string title,
                                bool visible) {
    m_frame = &frame;
    const uint32_t style = kMdiChildStyle | (visible ? kWsVisible : 0);
    if (!Create(&frame.GetMdiClient(), rect, style, 0, std::move(title))) return false;
    frame.MdiActivate(*this);
    return true;
}

void MdiChildFrame::OnDestroy() {
    if (m_frame) m_frame->ChildGone(*this);
    m_frame = nullptr;
}

MdiFrame::MdiFrame() = default;

MdiFrame::~MdiFrame() {
    DestroyWindow();
}

bool MdiFrame::CreateFrame(const Rect& rect, std::string title, bool visible) {
    if (!Create(nullptr, rect, kWsCaption | kWsThickFrame | (visible ? kWsVisible : 0), 0,
                std::move(title))) {
        return false;
    }
    return m_client.Create(this, GetClientRect(), kWsChild | kWsVisible);
}

void MdiFrame::OnSize(uint32_t, int32_t cx, int32_t cy) {
    if (!m_client.IsCreated()) return;
    m_client.MoveWindow({0, 0, cx, cy});
    for (MdiChildFrame* child : GetChildFrames()) {
        if (child->IsZoomed()) child->MoveWindow(m_client.GetClientRect());
    }
}

void MdiFrame::MdiActivate(MdiChildFrame& child) {
    m_active = child.GetHandle();
}

MdiChildFrame* MdiFrame::MdiGetActive() const {
    return dynamic_cast<MdiChildFrame*>(Window::FromHandle(m_active));
}

std::vector<MdiChildFrame*> MdiFrame::GetChildFrames() const {
    std::vector<MdiChildFrame*> frames;
    for (Window* child : m_client.GetChildren()) {
        if (auto* frame = dynamic_cast<MdiChildFrame*>(child)) frames.push_back(frame);
    }
    return frames;
}

// The most recent other child becomes active when the active one goes.
void MdiFrame::ChildGone(MdiChildFrame& child) {
    if (m_active != child.GetHandle()) return;
    m_active = kNoWindow;
    for (MdiChildFrame* other : GetChildFrames()) {
        if (other != &child) m_active = other->GetHandle();
    }
}

bool MdiFrame::RouteInFrame(uint32_t id) {
    if (MdiChildFrame* child = MdiGetActive(); child && child->RouteInFrame(id)) return true;
    return FrameWindow::RouteInFrame(id);
}

}  // namespace platform::ui
