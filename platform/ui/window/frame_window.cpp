#include "platform/ui/window/frame_window.h"

#include <utility>

#include "platform/ui/gdi/system_colors.h"
#include "platform/ui/window/window_host.h"

namespace platform::ui {
namespace {

constexpr uint32_t kMdiChildStyle = kWsChild | kWsCaption | kWsThickFrame;

CommandHandler& ApplicationHandler() {
    static CommandHandler handler;
    return handler;
}

CommandUiHandler& ApplicationUiHandler() {
    static CommandUiHandler handler;
    return handler;
}

}  // namespace

void SetApplicationCommandHandler(CommandHandler handler) {
    ApplicationHandler() = std::move(handler);
}

bool RouteToApplication(uint32_t id) {
    return ApplicationHandler() && ApplicationHandler()(id);
}

void SetApplicationCommandUiHandler(CommandUiHandler handler) {
    ApplicationUiHandler() = std::move(handler);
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

bool FrameWindow::RouteCommandUi(CommandUi& ui) {
    if (RouteCommandUiInFrame(ui)) return true;
    return ApplicationUiHandler() && ApplicationUiHandler()(ui);
}

bool FrameWindow::RouteCommandUiInFrame(CommandUi& ui) {
    Window* view = GetActiveView();
    if (view && view->SendMessage(kWmUpdateCommandUi, 0, reinterpret_cast<LPARAM>(&ui)) != 0) {
        return true;
    }
    return OnUpdateCommandUi(ui);
}

void FrameWindow::SetMenu(std::unique_ptr<Menu> menu) {
    m_menu = std::move(menu);
    DrawMenuBar();
}

void FrameWindow::DrawMenuBar() {
    if (!IsCreated() || GetParent() != nullptr) return;
    SetMenuBarHeight(GetHost()->widget->ShowMenuBar(*this, m_menu.get()));
}

void FrameWindow::SetIcon(const Bitmap& icon) {
    if (IsCreated()) GetHost()->widget->SetIcon(icon);
}

LRESULT FrameWindow::WindowProc(uint32_t message, WPARAM wParam, LPARAM lParam) {
    if (message == kWmCommand) return RouteCommand(static_cast<uint32_t>(wParam & 0xFFFF)) ? 1 : 0;
    // A menu given before the window existed shows before the window's own
    // creation handler runs, so its client area is final there.
    if (message == kWmCreate && m_menu) DrawMenuBar();
    return Window::WindowProc(message, wParam, lParam);
}

void UpdateMenuItems(FrameWindow& frame, Menu& popup) {
    for (int32_t i = 0; i < popup.GetItemCount(); ++i) {
        Menu::Item& item = *popup.ItemAt(i);
        if (item.separator || item.IsPopup() || item.id == 0) continue;
        CommandUi ui{item.id};
        const bool handled = frame.RouteCommandUi(ui);
        item.grayed = !handled || !ui.enabled;
        item.checked = handled && ui.checked;
    }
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

// The MDI client keeps a maximised child covering it whoever sizes it.
class MdiFrame::Client final : public Window {
public:
    explicit Client(MdiFrame& frame) : m_frame(frame) {}
    ~Client() override { DestroyWindow(); }

protected:
    bool OnEraseBkgnd(DeviceContext& dc) override {
        dc.FillSolidRect(GetClientRect(), GetSysColor(kColorAppWorkspace));
        return true;
    }
    void OnSize(uint32_t, int32_t, int32_t) override {
        for (MdiChildFrame* child : m_frame.GetChildFrames()) {
            if (child->IsZoomed()) child->MoveWindow(GetClientRect());
        }
    }

private:
    MdiFrame& m_frame;
};

MdiFrame::MdiFrame() : m_client(std::make_unique<Client>(*this)) {}

MdiFrame::~MdiFrame() {
    DestroyWindow();
}

bool MdiFrame::CreateFrame(const Rect& rect, std::string title, bool visible) {
    if (!Create(nullptr, rect, kWsCaption | kWsThickFrame | (visible ? kWsVisible : 0), 0,
                std::move(title))) {
        return false;
    }
    return CreateMdiClient(*this, GetClientRect());
}

bool MdiFrame::CreateMdiClient(Window& host, const Rect& rect) {
    return m_client->Create(&host, rect, kWsChild | kWsVisible);
}

Window& MdiFrame::GetMdiClient() {
    return *m_client;
}

void MdiFrame::OnSize(uint32_t, int32_t cx, int32_t cy) {
    if (m_client->IsCreated() && m_client->GetParent() == this)
        m_client->MoveWindow({0, 0, cx, cy});
}

void MdiFrame::MdiActivate(MdiChildFrame& child) {
    m_active = child.GetHandle();
}

MdiChildFrame* MdiFrame::MdiGetActive() const {
    return dynamic_cast<MdiChildFrame*>(Window::FromHandle(m_active));
}

std::vector<MdiChildFrame*> MdiFrame::GetChildFrames() const {
    std::vector<MdiChildFrame*> frames;
    for (Window* child : m_client->GetChildren()) {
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

bool MdiFrame::RouteCommandUiInFrame(CommandUi& ui) {
    if (MdiChildFrame* child = MdiGetActive(); child && child->RouteCommandUiInFrame(ui)) {
        return true;
    }
    return FrameWindow::RouteCommandUiInFrame(ui);
}

}  // namespace platform::ui
