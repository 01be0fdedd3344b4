/*
 * Keeps a tree of windows in step with a tree of Qt widgets and gives each window a Win32-like
 * life driven by messages. Create registers a handle, builds the widget and sends kWmCreate and
 * kWmSize; DestroyWindow undoes this from the children up. Messages go by handle to OnMessage and
 * on to WindowProc, which unpacks the parameters for the virtual handlers. Geometry starts from
 * m_rect, the outer rectangle in the parent's client coordinates, less what Insets and the scroll
 * bars take. Invalid areas gather in m_update until a paint takes them.
 */
#include "platform/ui/window/window.h"

#include <algorithm>
#include <unordered_map>

#include "platform/ui/gdi/gui_application.h"
#include "platform/ui/gdi/image_context.h"
#include "platform/ui/gdi/qt_region.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/timers.h"
#include "platform/ui/window/command_ui.h"
#include "platform/ui/window/invalidate.h"
#include "platform/ui/window/notify.h"
#include "platform/ui/window/scroll_bars.h"
#include "platform/ui/window/window_host.h"
#include "platform/ui/window/window_input.h"

namespace platform::ui {
namespace {

constexpr int32_t kCaptionHeight = 18;
constexpr int32_t kThickFrame = 4;

// Windows live on the interface thread only, so the table needs no lock.
std::unordered_map<WindowHandle, Window*>& Windows() {
    // Built on first use, so it is ready however early the first window is created.
    static std::unordered_map<WindowHandle, Window*> windows;
    return windows;
}

LPARAM SizeParam(const Rect& client) {
    return MakePointParam(client.Width(), client.Height());
}

}  // namespace

Window::Window() = default;

Window::~Window() {
    // The derived part is already gone, so kWmDestroy reaches only Window's own handlers from
    // here. A class that needs its OnDestroy calls DestroyWindow in its own destructor; this call
    // then finds nothing to do.
    DestroyWindow();
}

Window* Window::FromHandle(WindowHandle handle) {
    const auto it = Windows().find(handle);
    // Null for a handle that is unknown or whose window was destroyed, which lets callers find out
    // whether a window outlived a handler.
    return it == Windows().end() ? nullptr : it->second;
}

bool Window::Create(Window* parent, const Rect& rect, uint32_t style, uint32_t id,
                    std::string text) {
    // A second Create, or a parent not yet created, fails before anything is changed.
    if (IsCreated() || (parent != nullptr && !parent->IsCreated())) return false;
    EnsureGuiApplication();
    // The handle and the table entry come first because the messages sent below find the window
    // through its handle.
    m_handle = RegisterWindow(*this);
    Windows().emplace(m_handle, this);
    m_parent = parent;
    m_style = style;
    m_id = id;
    m_text = std::move(text);
    m_rect = rect;
    m_visible = (style & kWsVisible) != 0;
    m_host = std::make_unique<Host>();
    m_host->widget = new WindowWidget(*this, parent ? parent->m_host->widget : nullptr);
    // A child's rectangle counts from the parent's client area but its widget from the parent
    // widget's corner. At (10, 10) in a pop-up with a thin border, the widget goes to (11, 11).
    const Point origin = parent ? parent->ClientOrigin() : Point{};
    m_host->widget->setGeometry(rect.left + origin.x, rect.top + origin.y, rect.Width(),
                                rect.Height());
    if (!parent) m_host->widget->setWindowTitle(QString::fromLatin1(m_text.c_str()));
    // A pop-up without a caption (a tool tip) has no frame from the desktop,
    // stays on top and never takes the activation from the window below.
    if (!parent && (style & kWsPopup) && (style & kWsCaption) != kWsCaption) {
        m_host->widget->setWindowFlags(Qt::ToolTip);
        m_host->widget->setAttribute(Qt::WA_ShowWithoutActivating);
    }
    if (style & kWsDisabled) m_host->widget->setEnabled(false);
    // Linked before kWmCreate, so the create handler already sees the window among its parent's
    // children.
    if (parent) parent->AddChild(*this);
    SendMessage(kWmCreate);
    SendSize();
    // Shown only after the create and size handlers, so children made there are in place at first
    // sight. Either handler may have destroyed the window, hence the test here and in the result.
    if (m_visible && IsCreated()) m_host->widget->show();
    return IsCreated();
}

// A destroy handler may destroy its own window or its parent again (a view
// closing its frame); the inner call must leave the outer one its window.
// Handlers may also destroy a sibling (an editor that ends when it loses the
// focus), so the children are found again by handle one at a time.
void Window::DestroyWindow() {
    if (!IsCreated() || m_destroying) return;
    m_destroying = true;
    MoveFocusOutOfSubtree();
    // Sent while the handle, the widget and the children still exist, so the handler can still use
    // them.
    SendMessage(kWmDestroy);
    std::vector<WindowHandle> children;
    for (const Window* child : m_children) children.push_back(child->m_handle);
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        Window* child = FromHandle(*it);
        // The parent is compared too, so a window that is found but no longer belongs here is left
        // alone.
        if (child != nullptr && child->m_parent == this) child->DestroyWindow();
    }
    // Capture, timers and queued updates are kept by handle, so they are cleared before the handle
    // is given up.
    if (GetCapture() == m_handle) ReleaseCapture();
    KillWindowTimers(m_handle);
    DiscardPendingUpdate(m_handle);
    UnregisterWindow(m_handle);
    Windows().erase(m_handle);
    if (m_parent) m_parent->RemoveChild(*this);
    // A child still here is the one whose destroy handler destroys this
    // window: its widget must outlive this one's, which would delete it.
    for (Window* child : m_children) {
        if (child->m_host) child->m_host->widget->setParent(nullptr);
    }
    delete m_host->widget;
    m_host.reset();
    m_handle = kNoWindow;
    m_parent = nullptr;
    m_update = {};
    m_needsPaint = false;
    m_frozen = false;
    m_destroying = false;
    // Comes last, when the fields are back in their uncreated state; nothing in this function
    // touches the object after it.
    PostNcDestroy();
}

// As the window system does when it hides or destroys the focus window: the
// window gets kWmKillFocus while it still exists, so an editor can report
// what was typed. The keys go on to the parent.
void Window::MoveFocusOutOfSubtree() {
    // Climbs from the focus window. When this window isn't on the way up, the focus lies outside
    // it and stays where it is.
    for (const Window* w = FromHandle(GetFocus()); w != nullptr; w = w->m_parent) {
        if (w != this) continue;
        if (m_parent != nullptr) {
            SetFocus(*m_parent);
        } else {
            ReleaseFocus();
        }
        return;
    }
}

void Window::AddChild(Window& child) {
    // The list is also the stacking order, with the last child on top. ChildWindowFromPoint reads
    // it from the end.
    m_children.push_back(&child);
}

void Window::RemoveChild(Window& child) {
    std::erase(m_children, &child);
}

void Window::BringWindowToTop() {
    if (!IsCreated()) return;
    if (m_parent != nullptr) {
        // Moved to the end of the parent's list as well as raised in Qt, so that hit testing and
        // the screen agree on which window is on top.
        std::erase(m_parent->m_children, this);
        m_parent->m_children.push_back(this);
    }
    m_host->widget->raise();
}

void Window::SetRedraw(bool redraw) {
    // Calls don't nest: two SetRedraw(false) are undone by one SetRedraw(true).
    if (!IsCreated() || m_frozen == !redraw) return;
    m_frozen = !redraw;
    m_host->widget->setUpdatesEnabled(redraw);
    if (redraw) Invalidate();
}

void Window::ModifyStyle(uint32_t remove, uint32_t add) {
    // Taken before the style changes, since the border, caption and scroll bar bits all decide the
    // client area.
    const Rect client = GetClientRect();
    m_style = (m_style & ~remove) | add;
    if (!IsCreated()) return;
    // A frame that comes or goes changes the client area, as maximising an
    // MDI child does.
    for (Window* child : m_children) child->MoveWindow(child->m_rect, false);
    if (GetClientRect() != client) SendSize();
    Invalidate();
}

void Window::ForEachDescendant(const std::function<void(Window&)>& visit) const {
    // Goes over a copy, so visit may add or remove children. It must not free a window that is
    // still to be visited, nor the one it was given, whose own children come next.
    const std::vector<Window*> children = m_children;
    for (Window* child : children) {
        visit(*child);
        child->ForEachDescendant(visit);
    }
}

Window* Window::GetDlgItem(uint32_t id) const {
    // Looks at direct children only. Of several with the same id, the one lowest in the stacking
    // order is found.
    const auto it = std::find_if(m_children.begin(), m_children.end(),
                                 [id](const Window* w) { return w->m_id == id; });
    return it == m_children.end() ? nullptr : *it;
}

// Takes the topmost visible child under the point without going deeper. This window itself is the
// answer where no child lies, and null outside the client area.
Window* Window::ChildWindowFromPoint(Point client) {
    if (!GetClientRect().Contains(client.x, client.y)) return nullptr;
    for (auto it = m_children.rbegin(); it != m_children.rend(); ++it) {
        if ((*it)->m_visible && (*it)->m_rect.Contains(client.x, client.y)) return *it;
    }
    return this;
}

bool Window::ShowWindow(bool show) {
    const bool was = m_visible;
    if (!IsCreated()) return was;
    m_visible = show;
    // The style bit follows m_visible, so GetStyle tells the same story.
    m_style = show ? (m_style | kWsVisible) : (m_style & ~kWsVisible);
    SendMessage(kWmShowWindow, show ? 1 : 0);
    // The kWmShowWindow handler may have destroyed the window.
    if (IsCreated()) m_host->widget->setVisible(show);
    if (show) Invalidate();
    return was;
}

bool Window::IsWindowVisible() const {
    // A shown child of a hidden parent doesn't count as visible, however far up the hidden one is.
    return IsCreated() && m_visible && (!m_parent || m_parent->IsWindowVisible());
}

void Window::MoveWindow(const Rect& rect, bool repaint) {
    if (!IsCreated()) return;
    const Rect oldClient = GetClientRect();
    const Rect oldRect = m_rect;
    // Changed before the messages go out, so handlers that ask for the rectangle get the new one.
    // Move comes before size, and each is sent only if its part changed.
    m_rect = rect;
    const Point origin = m_parent ? m_parent->ClientOrigin() : Point{};
    m_host->widget->setGeometry(rect.left + origin.x, rect.top + origin.y, rect.Width(),
                                rect.Height());
    if (rect.left != oldRect.left || rect.top != oldRect.top) SendMove();
    if (GetClientRect() != oldClient) SendSize();
    if (repaint) Invalidate();
}

void Window::OnHostResized(int32_t width, int32_t height) {
    // An unchanged size is dropped, so an echo of what MoveWindow has already stored sends no
    // second kWmSize.
    if (width == m_rect.Width() && height == m_rect.Height()) return;
    m_rect.right = m_rect.left + width;
    m_rect.bottom = m_rect.top + height;
    SendSize();
}

void Window::SendMove() {
    // The message carries the corner of the client area, not of the frame: a window at (10, 10)
    // with a thin border reports (11, 11).
    const Point in = Insets();
    SendMessage(kWmMove, 0, MakePointParam(m_rect.left + in.x, m_rect.top + in.y));
}

void Window::SendSize() {
    // The scroll bars are brought up to date before the size handler runs. The host is missing
    // when the create handler destroyed the window.
    if (m_host) m_host->widget->SyncScrollBars();
    SendMessage(kWmSize, kSizeRestored, SizeParam(GetClientRect()));
}

// A top-level window's frame and caption are the desktop's, outside it; only
// its menu bar is inside. A pop-up draws its own border.
Point Window::Insets() const {
    if (m_parent == nullptr && (m_style & kWsPopup) == 0) return {0, m_menuBarHeight};
    int32_t frame = 0;
    // The thick frame wins when both border styles are set.
    if (m_style & kWsThickFrame) {
        frame = kThickFrame;
    } else if (m_style & kWsBorder) {
        frame = 1;
    }
    // All bits of kWsCaption must be present, so a border alone doesn't count as a caption. A
    // thick frame with a caption gives {4, 22}, a thin one {1, 19}.
    const int32_t top = (m_style & kWsCaption) == kWsCaption ? frame + kCaptionHeight : frame;
    return {frame, top};
}

void Window::SetMenuBarHeight(int32_t height) {
    if (height == m_menuBarHeight) return;
    const Rect client = GetClientRect();
    m_menuBarHeight = height;
    if (!IsCreated()) return;
    // The client origin moved down or up with the bar, so the children's widgets have to follow
    // although their rectangles didn't change.
    for (Window* child : m_children) child->MoveWindow(child->m_rect, false);
    if (GetClientRect() != client) SendSize();
    Invalidate();
}

Point Window::ClientOrigin() const {
    return Insets();
}

Rect Window::GetClientRect() const {
    const Point in = Insets();
    const int32_t bar = kScrollBarSize;
    const int32_t vertical = (m_style & kWsVScroll) ? bar : 0;
    const int32_t horizontal = (m_style & kWsHScroll) ? bar : 0;
    // in.x stands for the left, right and bottom frame, in.y for the top with its caption or menu
    // bar. A pop-up of 200 x 100 with thick frame and caption keeps 192 x 74; a window smaller
    // than its frame gets 0, not a negative size.
    return {0, 0, std::max(0, m_rect.Width() - 2 * in.x - vertical),
            std::max(0, m_rect.Height() - in.y - in.x - horizontal)};
}

Rect Window::GetWindowRect() const {
    Point topLeft{m_rect.left, m_rect.top};
    if (m_parent) m_parent->ClientToScreen(topLeft);
    // A known screen origin for an embedded window replaces what the chain of parents gave.
    if (const std::optional<Point> embedded = EmbeddedScreenOrigin(*this)) topLeft = *embedded;
    return {topLeft.x, topLeft.y, topLeft.x + m_rect.Width(), topLeft.y + m_rect.Height()};
}

void Window::ClientToScreen(Point& point) const {
    const Point in = Insets();
    // An embedded window's origin is already in screen coordinates, so the climb through the
    // parents ends here.
    if (const std::optional<Point> embedded = EmbeddedScreenOrigin(*this)) {
        point.x += embedded->x + in.x;
        point.y += embedded->y + in.y;
        return;
    }
    // Each level adds its position and insets. From a frameless child at (10, 20) in a top-level
    // window at (100, 100) with a menu bar 20 high, (0, 0) becomes (110, 140).
    point.x += m_rect.left + in.x;
    point.y += m_rect.top + in.y;
    if (m_parent) m_parent->ClientToScreen(point);
}

void Window::ScreenToClient(Point& point) const {
    // The client area's (0, 0) is taken to the screen and subtracted, so this stays the inverse of
    // ClientToScreen, embedded windows included.
    Point origin;
    ClientToScreen(origin);
    point.x -= origin.x;
    point.y -= origin.y;
}

// Through kWmSetText, so a window class can have its say (an edit window
// upper-cases and puts its caret back).
void Window::SetWindowText(std::string text) {
    if (!IsCreated()) {
        m_text = std::move(text);
        return;
    }
    // The pointer is good only during the call. WindowProc copies the text into m_text, and an
    // override that wants to keep it must copy it as well.
    SendMessage(kWmSetText, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void Window::InvalidateRect(const Rect& rect, bool erase) {
    const Rect part = rect.Intersect(GetClientRect());
    if (!IsCreated() || part.IsEmpty()) return;
    m_update.Add(part);
    // Once one caller has asked for erasing, it holds for the whole gathered area until the next
    // paint.
    m_eraseOnPaint = m_eraseOnPaint || erase;
    m_needsPaint = true;
    const Point origin = ClientOrigin();
    // Qt counts from the widget's corner, so the client origin is added; m_update itself stays in
    // client coordinates.
    m_host->widget->update(part.left + origin.x, part.top + origin.y, part.Width(), part.Height());
}

void Window::Invalidate() {
    // The marks are set even before the widget exists, so a window invalidated early still owes a
    // paint.
    m_needsPaint = true;
    m_update = GetClientRect();
    m_eraseOnPaint = true;
    if (IsCreated()) m_host->widget->update();
}

void Window::TakePendingUpdate() {
    const std::optional<PendingUpdate> pending = TakePendingUpdateOf(m_handle);
    if (!pending) return;
    if (pending->whole) {
        InvalidateRect(GetClientRect(), pending->erase);
        return;
    }
    // Added one rectangle at a time, so the gaps between them aren't invalidated.
    for (const Rect& rect : pending->region.Rects()) InvalidateRect(rect, pending->erase);
}

void Window::UpdateWindow() {
    if (!m_needsPaint || !IsWindowVisible()) return;
    if (m_update.IsEmpty()) {
        // A paint can be owed with an empty area, for instance after Invalidate on an empty client
        // area; the whole widget is then repainted. repaint() runs the paint before it returns,
        // unlike update().
        m_host->widget->repaint();
        return;
    }
    m_host->widget->repaint(ToQRegion(m_update, ClientOrigin()));
}

void Window::PaintClient(DeviceContext& dc) {
    // Cleared before the messages, so that what a handler invalidates while painting is kept for
    // the next paint.
    m_update = {};
    m_eraseOnPaint = false;
    m_needsPaint = false;
    SendMessage(kWmEraseBkgnd, reinterpret_cast<WPARAM>(&dc));
    SendMessage(kWmPaint, 0, reinterpret_cast<LPARAM>(&dc));
}

Region Window::PaintArea(const Region& exposed) const {
    const Rect client = GetClientRect();
    Region area = m_update;
    // Joins what the program invalidated with what was uncovered. The result is cut to the client
    // area once more because the window may have shrunk since m_update was gathered.
    area.Add(exposed.Intersect(client));
    return area.Intersect(client);
}

// The window is valid before its handlers run, so what they invalidate waits
// for the next paint, as in the window system.
Region Window::PaintUpdate(DeviceContext& dc, const Region& exposed) {
    const Region area = PaintArea(exposed);
    // An uncovered part is erased even when no caller asked for it.
    const bool erase = m_eraseOnPaint || !exposed.Intersect(GetClientRect()).IsEmpty();
    m_update = {};
    m_eraseOnPaint = false;
    m_needsPaint = false;
    // With nothing to paint, no message is sent and the device context is left untouched.
    if (area.IsEmpty()) return {};
    const int32_t level = dc.SaveDC();
    // The clip is only the bounding rectangle; the exact shape goes along as the paint region.
    // Both are undone by restoring the saved level.
    dc.IntersectClipRect(area.Bounds());
    dc.SetPaintRegion(area);
    // Erased a piece at a time: between the pieces may lie what the paint
    // leaves as it was.
    for (const Rect& piece : erase ? area.Rects() : std::span<const Rect>{}) {
        const int32_t erasing = dc.SaveDC();
        dc.IntersectClipRect(piece);
        SendMessage(kWmEraseBkgnd, reinterpret_cast<WPARAM>(&dc));
        dc.RestoreDC(erasing);
    }
    SendMessage(kWmPaint, 0, reinterpret_cast<LPARAM>(&dc));
    dc.RestoreDC(level);
    return area;
}

Bitmap Window::RenderClient() {
    const Rect client = GetClientRect();
    if (!IsCreated() || client.IsEmpty()) return {};
    ImageContext surface(client.Width(), client.Height());
    // This paints the whole client area and, through PaintClient, also clears the pending update.
    PaintClient(surface);
    return surface.ToBitmap();
}

LRESULT Window::SendMessage(uint32_t message, WPARAM wParam, LPARAM lParam) {
    return platform::ui::SendMessage(m_handle, message, wParam, lParam);
}

bool Window::PostMessage(uint32_t message, WPARAM wParam, LPARAM lParam) {
    return platform::ui::PostMessage(m_handle, message, wParam, lParam);
}

// The stand-in's own update notice never reaches the window's handlers.
LRESULT Window::OnMessage(uint32_t message, WPARAM wParam, LPARAM lParam) {
    if (message == kWmPendingUpdate) {
        TakePendingUpdate();
        return 0;
    }
    // Ordinary messages go on to the virtual WindowProc.
    return WindowProc(message, wParam, lParam);
}

bool Window::PreTranslateMessage(uint32_t, WPARAM, LPARAM) {
    return false;
}

// Unpacks wParam and lParam for the handler of each message. Where a handler returns a bool, 1
// means it took the message, which the climbing handlers below test on their parent. Parameters
// that hold pointers are valid only while the message is being sent.
LRESULT Window::WindowProc(uint32_t message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case kWmCreate:
            OnCreate();
            return 0;
        case kWmSetText:
            // A null pointer sets an empty text.
            m_text = lParam != 0 ? reinterpret_cast<const char*>(lParam) : "";
            if (!m_parent) m_host->widget->setWindowTitle(QString::fromLatin1(m_text.c_str()));
            m_host->widget->update();
            return 1;
        case kWmDestroy:
            OnDestroy();
            return 0;
        case kWmSize:
            // Width is in the low word and height in the high word, both read as unsigned: 300 x
            // 200 is 200 << 16 | 300.
            OnSize(static_cast<uint32_t>(wParam), static_cast<int32_t>(lParam & 0xFFFF),
                   static_cast<int32_t>((lParam >> 16) & 0xFFFF));
            return 0;
        case kWmShowWindow:
            OnShowWindow(wParam != 0);
            return 0;
        case kWmMove:
            OnMove(PointOfParam(lParam));
            return 0;
        case kWmSetCursor:
            return OnSetCursor(static_cast<uint32_t>(lParam & 0xFFFF)) ? 1 : 0;
        case kWmNcRButtonUp:
            OnNcRButtonUp(PointOfParam(lParam));
            return 0;
        case kWmEraseBkgnd:
            return OnEraseBkgnd(*reinterpret_cast<DeviceContext*>(wParam)) ? 1 : 0;
        case kWmPaint:
            OnPaint(*reinterpret_cast<DeviceContext*>(lParam));
            return 0;
        case kWmMouseLeave:
            OnMouseLeave();
            return 0;
        case kWmKeyDown:
            OnKeyDown(static_cast<uint32_t>(wParam), static_cast<uint32_t>(lParam & 0xFFFF));
            return 0;
        case kWmChar:
            OnChar(static_cast<uint32_t>(wParam), static_cast<uint32_t>(lParam & 0xFFFF));
            return 0;
        case kWmSetFocus:
            OnSetFocus(static_cast<WindowHandle>(wParam));
            return 0;
        case kWmKillFocus:
            OnKillFocus(static_cast<WindowHandle>(wParam));
            return 0;
        case kWmTimer:
            OnTimer(static_cast<uintptr_t>(wParam));
            return 0;
        case kWmHScroll:
            OnHScroll(ScrollCodeOf(wParam), ScrollPositionOf(wParam));
            return 0;
        case kWmVScroll:
            OnVScroll(ScrollCodeOf(wParam), ScrollPositionOf(wParam));
            return 0;
        case kWmMouseWheel:
            return OnMouseWheel(static_cast<uint32_t>(wParam & 0xFFFF),
                                static_cast<int16_t>((wParam >> 16) & 0xFFFF), PointOfParam(lParam))
                       ? 1
                       : 0;
        case kWmContextMenu:
            return OnContextMenu(static_cast<WindowHandle>(wParam), PointOfParam(lParam)) ? 1 : 0;
        case kWmCommand:
            return OnCommand(static_cast<uint32_t>(wParam & 0xFFFF)) ? 1 : 0;
        case kWmClose:
            OnClose();
            return 0;
        case kWmCaptureChanged:
            OnCaptureChanged(static_cast<WindowHandle>(lParam));
            return 0;
        case kWmNotify:
            return OnNotify(static_cast<uint32_t>(wParam), *reinterpret_cast<NotifyHeader*>(lParam))
                       ? 1
                       : 0;
        case kWmUpdateCommandUi:
            return OnUpdateCommandUi(*reinterpret_cast<CommandUi*>(lParam)) ? 1 : 0;
        case kWmInitMenu:
            OnInitMenu(*reinterpret_cast<Menu*>(wParam));
            return 0;
        case kWmInitMenuPopup:
            OnInitMenuPopup(*reinterpret_cast<Menu*>(wParam), static_cast<int32_t>(lParam));
            return 0;
        case kWmGetDlgCode:
            return kDlgcWantAllKeys;
        default:
            break;
    }
    // One range test covers the moves and button messages, which all go to OnMouse with their own
    // number. The wheel has returned above.
    if (message >= kWmMouseMove && message <= kWmMButtonDblClk) {
        OnMouse(message, static_cast<uint32_t>(wParam), PointOfParam(lParam));
    }
    return 0;
}

void Window::OnSize(uint32_t, int32_t, int32_t) {}
void Window::OnMove(Point) {}
// Unhandled, the parent has its say, as the window system's default does:
// a chart can keep its cursor over its panes.
bool Window::OnSetCursor(uint32_t hitTest) {
    if (!m_parent) return false;
    // Packed as WindowProc expects it, with the hit code in the low word. The handle sent is that
    // of the window passing the message on, so at each level the parent sees its direct child.
    const LPARAM hit = static_cast<LPARAM>(hitTest | (kWmMouseMove << 16));
    return m_parent->SendMessage(kWmSetCursor, m_handle, hit) != 0;
}
void Window::OnNcRButtonUp(Point) {}
bool Window::OnNotify(uint32_t, NotifyHeader&) {
    return false;
}
bool Window::OnUpdateCommandUi(CommandUi&) {
    return false;
}
void Window::OnInitMenu(Menu&) {}
void Window::OnInitMenuPopup(Menu&, int32_t) {}
void Window::OnShowWindow(bool) {}

bool Window::OnEraseBkgnd(DeviceContext& dc) {
    // Fills the whole client area with white; during PaintUpdate the clip narrows this to the
    // piece being erased.
    dc.FillSolidRect(GetClientRect(), 0xFFFFFF);
    return true;
}

void Window::OnPaint(DeviceContext&) {}
void Window::OnMouse(uint32_t, uint32_t, Point) {}
void Window::OnKeyDown(uint32_t, uint32_t) {}
void Window::OnChar(uint32_t, uint32_t) {}
void Window::OnSetFocus(WindowHandle) {}
void Window::OnKillFocus(WindowHandle) {}
void Window::OnTimer(uintptr_t) {}
void Window::OnHScroll(uint32_t, int32_t) {}
void Window::OnVScroll(uint32_t, int32_t) {}

// The wheel and the context menu climb to the parents until one takes them,
// as the window system's default handling does.
bool Window::OnMouseWheel(uint32_t flags, int32_t delta, Point screen) {
    if (!m_parent) return false;
    // The point is in screen coordinates, so it needs no conversion on the way up; flags and delta
    // are packed again for the parent's WindowProc.
    return m_parent->SendMessage(kWmMouseWheel, MakeWheelParam(flags, delta),
                                 MakePointParam(screen.x, screen.y)) != 0;
}

bool Window::OnContextMenu(WindowHandle clicked, Point screen) {
    if (!m_parent) return false;
    // The handle of the window first clicked is passed on unchanged, so the parent that opens the
    // menu can tell where the click was.
    return m_parent->SendMessage(kWmContextMenu, clicked, MakePointParam(screen.x, screen.y)) != 0;
}
bool Window::OnCommand(uint32_t) {
    return false;
}
void Window::OnCaptureChanged(WindowHandle) {}

}  // namespace platform::ui
