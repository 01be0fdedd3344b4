/*
 * Routes commands, places frame windows and manages the children of an MDI frame. A command goes
 * to the active view, then the frame, then the application's handler; an MDI frame puts its active
 * child, with that child's view, in front. Menu item states take the same route. Children live in
 * the MDI client window, and activating one raises it, passes on the maximised state, shows its
 * menu and gives it the focus. Views and active children are kept as handles and looked up at each
 * use, so one that is gone reads as null. A closing child reports through ChildGone, and an
 * adopted one is then deleted through ReleaseAdopted.
 */
#include "platform/ui/window/frame_window.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/ui/gdi/system_colors.h"
#include "platform/ui/window/window_host.h"
#include "platform/ui/window/window_input.h"

namespace platform::ui {
namespace {

constexpr uint32_t kMdiChildStyle = kWsChild | kWsCaption | kWsThickFrame;
// The offset of one cascaded child from the next: a caption and a frame.
constexpr int32_t kCascadeStep = 22;
// The number of default places before the next child starts at the corner again.
constexpr int32_t kDefaultPlaces = 8;

// The largest a window may be, as the window system's maximum tracking size:
// the screen with a frame around it. Coordinates stay well inside 16 bits.
constexpr int32_t kMaxCoordinate = 30000;

// Limits a stored placement to something a window can have. On a screen 1920 wide, a width of 5000
// becomes 1920 + 2 * 22 = 1964, and a negative one becomes 0. The position is limited apart from
// the size, so moving the corner does not shrink the window.
Rect TrackableRect(const Rect& rect) {
    const Rect screen = ScreenWorkArea();
    const int32_t width = std::clamp(rect.Width(), 0, screen.Width() + 2 * kCascadeStep);
    const int32_t height = std::clamp(rect.Height(), 0, screen.Height() + 2 * kCascadeStep);
    const int32_t left = std::clamp(rect.left, -kMaxCoordinate, kMaxCoordinate);
    const int32_t top = std::clamp(rect.top, -kMaxCoordinate, kMaxCoordinate);
    return {left, top, left + width, top + height};
}

// How n windows share a grid: the number of lines (columns when tiling side
// by side) and, per line, how many windows it holds; the later lines take
// the extra ones.
std::vector<int32_t> GridLines(int32_t n) {
    // Up to three windows get a line each; beyond that the grid is about square. Five windows give
    // 3 lines, as the root of 5 is rounded up, holding 1, 2 and 2. n must be above 0, because it
    // ends up as a divisor.
    const int32_t lines = n <= 3 ? n : static_cast<int32_t>(std::ceil(std::sqrt(double(n))));
    std::vector<int32_t> counts(static_cast<size_t>(lines), n / lines);
    for (int32_t i = 0; i < n % lines; ++i) ++counts[static_cast<size_t>(lines - 1 - i)];
    return counts;
}

// The k-th of `parts` equal spans of a length, the last one taking the rest.
std::pair<int32_t, int32_t> Span(int32_t length, int32_t parts, int32_t k) {
    // A length of 100 in 3 parts gives 0 to 33, 33 to 66 and 66 to 100, so rounding leaves no gap
    // at the end.
    const int32_t size = length / parts;
    const int32_t start = k * size;
    return {start, k == parts - 1 ? length : start + size};
}

// Created at first use, so a handler can be installed from another file's static initialisation.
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
    // Calling an empty std::function throws, so with no handler installed the command counts as
    // not handled.
    return ApplicationHandler() && ApplicationHandler()(id);
}

void SetApplicationCommandUiHandler(CommandUiHandler handler) {
    ApplicationUiHandler() = std::move(handler);
}

void FrameWindow::SetActiveView(Window* view) {
    // The handle is kept and not the pointer, so a view destroyed without notice is not called.
    m_view = view ? view->GetHandle() : kNoWindow;
}

Window* FrameWindow::GetActiveView() const {
    return Window::FromHandle(m_view);
}

bool FrameWindow::RouteCommand(uint32_t id) {
    // The application is asked here and not in RouteInFrame. An MDI frame calls its child's
    // RouteInFrame, and the application must not come before the MDI frame itself.
    return RouteInFrame(id) || RouteToApplication(id);
}

bool FrameWindow::RouteInFrame(uint32_t id) {
    // A nonzero answer means the view claimed the command, and the frame's own OnCommand is not
    // asked.
    if (Window* view = GetActiveView(); view && view->SendMessage(kWmCommand, id) != 0) return true;
    return OnCommand(id);
}

bool FrameWindow::RouteCommandUi(CommandUi& ui) {
    if (RouteCommandUiInFrame(ui)) return true;
    return ApplicationUiHandler() && ApplicationUiHandler()(ui);
}

bool FrameWindow::RouteCommandUiInFrame(CommandUi& ui) {
    Window* view = GetActiveView();
    // The view fills in the caller's CommandUi through the pointer in lParam, so the state is
    // ready when the message returns.
    if (view && view->SendMessage(kWmUpdateCommandUi, 0, reinterpret_cast<LPARAM>(&ui)) != 0) {
        return true;
    }
    return OnUpdateCommandUi(ui);
}

void FrameWindow::SetMenu(std::unique_ptr<Menu> menu) {
    m_menu = std::move(menu);
    DrawMenuBar();
}

void FrameWindow::ShowSharedMenu(Menu* menu) {
    // Switching between children that share a menu does not rebuild the bar.
    if (menu == m_shared) return;
    m_shared = menu;
    DrawMenuBar();
}

void FrameWindow::DrawMenuBar() {
    // The bar belongs to a created top-level window. A menu set earlier is shown on kWmCreate.
    if (!IsCreated() || GetParent() != nullptr) return;
    // The height the host reports is recorded, because the bar takes its room from the window.
    SetMenuBarHeight(GetHost()->widget->ShowMenuBar(*this, GetMenu()));
}

void FrameWindow::SetIcon(const Bitmap& icon) {
    m_icon = icon;
    if (!IsCreated()) return;
    // A top-level frame hands the icon to its host widget; a child frame just has its widget
    // repainted.
    if (GetParent() == nullptr) {
        GetHost()->widget->SetIcon(icon);
    } else {
        GetHost()->widget->update();
    }
}

LRESULT FrameWindow::WindowProc(uint32_t message, WPARAM wParam, LPARAM lParam) {
    // The command id is the low 16 bits of wParam. The answer is 1 when some handler on the route
    // claimed it.
    if (message == kWmCommand) return RouteCommand(static_cast<uint32_t>(wParam & 0xFFFF)) ? 1 : 0;
    // A menu given before the window existed shows before the window's own
    // creation handler runs, so its client area is final there.
    if (message == kWmCreate && m_menu) DrawMenuBar();
    return Window::WindowProc(message, wParam, lParam);
}

void UpdateMenuItems(FrameWindow& frame, Menu& popup) {
    for (int32_t i = 0; i < popup.GetItemCount(); ++i) {
        Menu::Item& item = *popup.ItemAt(i);
        // Separators, submenus and items without an id have no command to ask about and keep their
        // state.
        if (item.separator || item.IsPopup() || item.id == 0) continue;
        CommandUi ui{item.id};
        const bool handled = frame.RouteCommandUi(ui);
        if (handled && ui.removed) {
            // The next item moves into the freed place, so the index steps back: after removing
            // item 2, the loop looks at 2 again. The reference to the item must not be used past
            // this point.
            popup.RemoveItem(i--);
            continue;
        }
        // An item nobody claims is grayed and loses its check mark.
        item.grayed = !handled || !ui.enabled;
        item.checked = handled && ui.checked;
    }
}

void FrameWindow::Maximize() {
    // A second call must not get further, or the maximised rectangle would be saved as the normal
    // one.
    if (m_zoomed || !IsCreated()) return;
    m_normal = GetWindowRectInParent();
    m_zoomed = true;
    if (GetParent() == nullptr) {
        ModifyStyle(0, kWsMaximize);
        MoveWindow(ScreenWorkArea());
        return;
    }
    // A maximised child gives up its caption and frame to cover the client area. The bits it
    // really had are remembered, so Restore does not add one it lacked.
    m_frameStyle = GetStyle() & (kWsCaption | kWsThickFrame);
    ModifyStyle(m_frameStyle, kWsMaximize);
    MoveWindow(GetParent()->GetClientRect());
}

void FrameWindow::Restore() {
    if (!m_zoomed) return;
    m_zoomed = false;
    // The frame bits come back before the move, so the normal rectangle is applied to a window
    // with its frame on.
    ModifyStyle(kWsMaximize, m_frameStyle);
    m_frameStyle = 0;
    MoveWindow(m_normal);
}

WindowPlacement FrameWindow::GetWindowPlacement() const {
    WindowPlacement placement;
    placement.showCmd = m_zoomed ? kSwShowMaximized : kSwShowNormal;
    // While maximised, the normal position is the one saved by Maximize, not the rectangle on
    // screen.
    placement.normalPosition = m_zoomed ? m_normal : GetWindowRectInParent();
    return placement;
}

void FrameWindow::SetWindowPlacement(const WindowPlacement& placement) {
    // Restoring comes first: Maximize does nothing on a maximised window, and it saves the
    // rectangle it finds. In this order the new normal position is the one a later Restore returns
    // to.
    Restore();
    MoveWindow(TrackableRect(placement.normalPosition));
    if (placement.showCmd == kSwShowMaximized) Maximize();
}

bool MdiChildFrame::CreateChild(MdiFrame& frame, const Rect& rect, std::string title,
                                bool visible) {
    // Set before Create, so that handlers running during creation already find the frame; taken
    // back when creation fails.
    m_frame = &frame;
    const uint32_t style = kMdiChildStyle | (visible ? kWsVisible : 0);
    const Rect place = rect.IsEmpty() ? frame.NextDefaultChildRect() : rect;
    if (!Create(&frame.GetMdiClient(), place, style, 0, std::move(title))) {
        m_frame = nullptr;
        return false;
    }
    frame.MdiActivate(*this);
    return true;
}

void MdiChildFrame::OnDestroy() {
    // The frame is told while m_frame is still set, so ChildGone can still meet this child in the
    // list and has to skip it.
    if (m_frame) m_frame->ChildGone(*this);
    m_frame = nullptr;
}

void MdiChildFrame::PostNcDestroy() {
    // The owner is cleared before the call, since this hands the object over for deletion. Nothing
    // here may use the object afterwards.
    MdiFrame* owner = std::exchange(m_owner, nullptr);
    if (owner != nullptr) owner->ReleaseAdopted(*this);
}

// Square buttons at the caption's right end, inside its bar.
Rect MdiChildFrame::CloseBoxRect() const {
    // The client origin gives the frame's thickness as x, and frame plus caption as y. With an
    // origin of (4, 22) and a window 300 wide, the bar is 18, the box 14, and it spans 280 to 294
    // across and 6 to 20 down. A maximised child or a bar of 4 or less has no box.
    const Point origin = ClientOrigin();
    const int32_t bar = origin.y - origin.x;
    if (IsZoomed() || bar <= 4) return {};
    const int32_t size = bar - 4;
    const int32_t right = GetWindowRectInParent().Width() - origin.x - 2;
    return {right - size, origin.x + 2, right, origin.x + 2 + size};
}

Rect MdiChildFrame::MaxBoxRect() const {
    const Rect close = CloseBoxRect();
    if (close.IsEmpty()) return {};
    // The same size, two pixels left of the close box: 264 to 278 in the example above.
    return {close.left - close.Width() - 2, close.top, close.left - 2, close.bottom};
}

uint32_t MdiChildFrame::HitTestCaption(Point point) const {
    // The boxes lie inside the bar, so they are tested before the caption. 0 means the point is on
    // none of these.
    if (CloseBoxRect().Contains(point.x, point.y)) return kHtClose;
    if (MaxBoxRect().Contains(point.x, point.y)) return kHtMaxButton;
    const Point origin = ClientOrigin();
    const bool inBar = point.y >= origin.x && point.y < origin.y && point.x >= 0 &&
                       point.x < GetWindowRectInParent().Width();
    return inBar && !IsZoomed() ? kHtCaption : 0;
}

void MdiChildFrame::ToggleMaximized() {
    if (m_frame == nullptr) return;
    if (IsZoomed()) {
        m_frame->MdiRestore(*this);
    } else {
        // Goes through the frame, which also activates the child.
        m_frame->MdiMaximize(*this);
    }
}

MdiChildFrame* MdiChildFrameOf(Window& window) {
    for (Window* w = &window; w != nullptr; w = w->GetParent()) {
        // A child frame that has already left its MDI frame is passed over, and the search goes on
        // upwards.
        if (auto* child = dynamic_cast<MdiChildFrame*>(w); child && child->GetMdiFrame()) {
            return child;
        }
    }
    return nullptr;
}

// The MDI client keeps a maximised child covering it whoever sizes it, and
// takes the MDI messages.
class MdiFrame::Client final : public Window {
public:
    explicit Client(MdiFrame& frame) : m_frame(frame) {}
    // Destroyed here, while the overrides of this class still take the messages.
    ~Client() override { DestroyWindow(); }

protected:
    LRESULT WindowProc(uint32_t message, WPARAM wParam, LPARAM lParam) override {
        // A handle that names no window, or one that is not an MDI child, gives null, and the
        // message is then ignored.
        const auto child = [wParam] {
            return dynamic_cast<MdiChildFrame*>(
                Window::FromHandle(static_cast<WindowHandle>(wParam)));
        };
        switch (message) {
            case kWmMdiActivate:
                if (MdiChildFrame* c = child()) m_frame.MdiActivate(*c);
                return 0;
            case kWmMdiRestore:
                if (MdiChildFrame* c = child()) m_frame.MdiRestore(*c);
                return 0;
            case kWmMdiMaximize:
                if (MdiChildFrame* c = child()) m_frame.MdiMaximize(*c);
                return 0;
            case kWmMdiTile:
                m_frame.MdiTile(static_cast<uint32_t>(wParam));
                return 1;
            case kWmMdiCascade:
                m_frame.MdiCascade();
                return 1;
            case kWmMdiGetActive: {
                const MdiChildFrame* active = m_frame.MdiGetActive();
                return active ? static_cast<LRESULT>(active->GetHandle()) : 0;
            }
            default:
                return Window::WindowProc(message, wParam, lParam);
        }
    }
    bool OnEraseBkgnd(DeviceContext& dc) override {
        dc.FillSolidRect(GetClientRect(), GetSysColor(kColorAppWorkspace));
        return true;
    }
    void OnSize(uint32_t, int32_t, int32_t) override {
        for (MdiChildFrame* child : m_frame.GetChildFrames()) {
            // Sizing the client is enough to keep maximised children filling it, whichever window
            // did the sizing.
            if (child->IsZoomed()) child->MoveWindow(GetClientRect());
        }
    }

private:
    MdiFrame& m_frame;
};

// The frame is still being built here, so the client may store the reference but not use it yet.
MdiFrame::MdiFrame() : m_client(std::make_unique<Client>(*this)) {}

MdiFrame::~MdiFrame() {
    // Destroying the window now, while m_client and m_adopted still exist, lets closing children
    // report back to a complete frame.
    DestroyWindow();
}

bool MdiFrame::CreateFrame(const Rect& rect, std::string title, bool visible) {
    if (!Create(nullptr, rect, kWsCaption | kWsThickFrame | (visible ? kWsVisible : 0), 0,
                std::move(title))) {
        return false;
    }
    // The frame comes first, because the client needs it as its parent and takes its size from it.
    return CreateMdiClient(*this, GetClientRect());
}

bool MdiFrame::CreateMdiClient(Window& host, const Rect& rect) {
    return m_client->Create(&host, rect, kWsChild | kWsVisible);
}

Window& MdiFrame::GetMdiClient() {
    return *m_client;
}

void MdiFrame::OnSize(uint32_t, int32_t cx, int32_t cy) {
    // Sizes can arrive before the client exists. A client placed in a window other than this frame
    // is sized by that window's code.
    if (m_client->IsCreated() && m_client->GetParent() == this)
        m_client->MoveWindow({0, 0, cx, cy});
}

namespace {

// Whether the keys are in the window or one of its descendants.
bool HoldsFocus(const Window& window) {
    for (const Window* w = Window::FromHandle(GetFocus()); w != nullptr; w = w->GetParent()) {
        if (w == &window) return true;
    }
    return false;
}

}  // namespace

void MdiFrame::MdiActivate(MdiChildFrame& child) {
    // A child of another frame, or one not created yet or already gone, is ignored.
    if (!child.IsCreated() || child.GetMdiFrame() != this) return;
    // Read before m_active changes, as the old child still has to be repainted and perhaps
    // restored.
    MdiChildFrame* previous = MdiGetActive();
    m_active = child.GetHandle();
    child.BringWindowToTop();
    // The captions show which child is active.
    if (previous != nullptr && previous != &child) previous->GetHost()->widget->update();
    child.GetHost()->widget->update();
    // The maximised state moves to the new child: the old one goes back to its normal place and
    // the new one fills the client.
    if (previous != nullptr && previous != &child && previous->IsZoomed()) {
        previous->Restore();
        child.Maximize();
    }
    ShowMenuOf(&child);
    // The keys go to the activated child (a chart frame hands them to its
    // view), unless a click already put them inside it.
    if (!HoldsFocus(child)) SetFocus(child);
}

void MdiFrame::ShowMenuOf(MdiChildFrame* child) {
    // A child without a menu, or no child, takes the shared menu away.
    ShowSharedMenu(child ? child->GetSharedMenu() : nullptr);
}

MdiChildFrame* MdiFrame::MdiGetActive() const {
    return dynamic_cast<MdiChildFrame*>(Window::FromHandle(m_active));
}

std::vector<MdiChildFrame*> MdiFrame::GetChildFrames() const {
    std::vector<MdiChildFrame*> frames;
    for (Window* child : m_client->GetChildren()) {
        // Keeps the client's order, with the topmost child last, which ChildGone and
        // ArrangedChildren rely on. Other windows in the client are left out, as are children that
        // have left this frame.
        auto* frame = dynamic_cast<MdiChildFrame*>(child);
        if (frame != nullptr && frame->GetMdiFrame() == this) frames.push_back(frame);
    }
    return frames;
}

MdiChildFrame& MdiFrame::AdoptChild(std::unique_ptr<MdiChildFrame> child) {
    // With m_owner set, the child's PostNcDestroy comes back to ReleaseAdopted. The returned
    // reference stays good as the list grows, since the list holds pointers.
    child->m_owner = this;
    m_adopted.push_back(std::move(child));
    return *m_adopted.back();
}

void MdiFrame::ReleaseAdopted(MdiChildFrame& child) {
    const auto it = std::find_if(m_adopted.begin(), m_adopted.end(),
                                 [&](const auto& owned) { return owned.get() == &child; });
    if (it == m_adopted.end()) return;
    // Taken out of the list and deleted later, because this runs from the child's own
    // PostNcDestroy and deleting it at once would destroy an object still in use.
    std::unique_ptr<MdiChildFrame> gone = std::move(*it);
    m_adopted.erase(it);
    DeleteAfterDispatch(std::move(gone));
}

// The child on top of the others becomes active when the active one goes.
void MdiFrame::ChildGone(MdiChildFrame& child) {
    // When an inactive child goes, the active one and its menu stay.
    if (m_active != child.GetHandle()) return;
    m_active = kNoWindow;
    for (MdiChildFrame* other : GetChildFrames()) {
        // There is no early exit: the last match wins, and that is the topmost child left. With
        // none left, m_active stays empty.
        if (other != &child) m_active = other->GetHandle();
    }
    // While the frame itself is going, there is no menu or caption left to refresh.
    if (!IsCreated()) return;
    MdiChildFrame* active = MdiGetActive();
    if (active != nullptr) active->GetHost()->widget->update();
    ShowMenuOf(active);
}

void MdiFrame::MdiRestore(MdiChildFrame& child) {
    if (child.GetMdiFrame() == this) child.Restore();
}

void MdiFrame::MdiMaximize(MdiChildFrame& child) {
    if (child.GetMdiFrame() != this) return;
    // Activation may already have maximised the child in place of the previous one; the call below
    // then does nothing.
    MdiActivate(child);
    child.Maximize();
}

// Front to back, those shown (in a frame that may itself be hidden, as a
// print frame is); a maximised child gives the client back first.
std::vector<MdiChildFrame*> MdiFrame::ArrangedChildren() {
    std::vector<MdiChildFrame*> children;
    const std::vector<MdiChildFrame*> all = GetChildFrames();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        (*it)->Restore();
        if ((*it)->GetStyle() & kWsVisible) children.push_back(*it);
    }
    return children;
}

void MdiFrame::MdiTile(uint32_t how) {
    const std::vector<MdiChildFrame*> children = ArrangedChildren();
    if (children.empty()) return;
    const Rect client = m_client->GetClientRect();
    // A value other than kMdiTileHorizontal tiles side by side.
    const bool sideBySide = how != kMdiTileHorizontal;
    const int32_t across = sideBySide ? client.Width() : client.Height();
    const int32_t along = sideBySide ? client.Height() : client.Width();
    // Five children side by side in 900 by 600 make three columns of 300. The front child fills
    // the first, and the others share the second and third in pairs, 300 high each.
    const std::vector<int32_t> lines = GridLines(static_cast<int32_t>(children.size()));
    size_t next = 0;
    for (size_t line = 0; line < lines.size(); ++line) {
        const auto [a0, a1] =
            Span(across, static_cast<int32_t>(lines.size()), static_cast<int32_t>(line));
        for (int32_t k = 0; k < lines[line]; ++k) {
            const auto [b0, b1] = Span(along, lines[line], k);
            // Lines are worked out as across and along, and swapped back to x and y for horizontal
            // tiling.
            children[next++]->MoveWindow(sideBySide ? Rect{a0, b0, a1, b1} : Rect{b0, a0, b1, a1});
        }
    }
}

void MdiFrame::MdiCascade() {
    const std::vector<MdiChildFrame*> children = ArrangedChildren();
    if (children.empty()) return;
    const Rect client = m_client->GetClientRect();
    const int32_t count = static_cast<int32_t>(children.size());
    // Children shrink by a step for each one behind the first, but not below two thirds of the
    // client. Four in 900 by 600 get 834 by 534, at offsets 0, 22, 44 and 66. Twenty would get too
    // small that way and stay at 600 by 400.
    const int32_t width =
        std::max(client.Width() * 2 / 3, client.Width() - kCascadeStep * (count - 1));
    const int32_t height =
        std::max(client.Height() * 2 / 3, client.Height() - kCascadeStep * (count - 1));
    // The number of offsets that still fit. For the twenty children that is 200 / 22 + 1 = 10, so
    // the eleventh starts at the corner again.
    const int32_t room =
        std::max(1, std::min(client.Width() - width, client.Height() - height) / kCascadeStep + 1);
    for (int32_t i = 0; i < count; ++i) {
        const int32_t offset = (i % room) * kCascadeStep;
        // The list runs front to back, so it is read from its end: the rearmost child gets the
        // corner, and later ones leave its caption showing.
        children[static_cast<size_t>(count - 1 - i)]->MoveWindow(
            {offset, offset, offset + width, offset + height});
    }
}

Rect MdiFrame::NextDefaultChildRect() const {
    const Rect client = m_client->GetClientRect();
    // With 3 children present the next starts at 66; with 8 it is back at 0. The size is three
    // quarters of the client, but at least 200 by 150, so a small client still gives a usable
    // window.
    const int32_t offset =
        static_cast<int32_t>(GetChildFrames().size() % kDefaultPlaces) * kCascadeStep;
    const int32_t width = std::max(200, client.Width() * 3 / 4);
    const int32_t height = std::max(150, client.Height() * 3 / 4);
    return {offset, offset, offset + width, offset + height};
}

bool MdiFrame::RouteInFrame(uint32_t id) {
    // The child's in-frame route covers its view and the child itself. The application is asked
    // once, at the end, by RouteCommand of this frame.
    if (MdiChildFrame* child = MdiGetActive(); child && child->RouteInFrame(id)) return true;
    return FrameWindow::RouteInFrame(id);
}

bool MdiFrame::RouteCommandUiInFrame(CommandUi& ui) {
    // The same order as for commands, so an item's state comes from the window that would carry
    // out its command.
    if (MdiChildFrame* child = MdiGetActive(); child && child->RouteCommandUiInFrame(ui)) {
        return true;
    }
    return FrameWindow::RouteCommandUiInFrame(ui);
}

}  // namespace platform::ui
