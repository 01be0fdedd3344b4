#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/gdi/bitmap.h"
#include "platform/ui/gdi/device_context.h"
#include "platform/ui/window/window_messages.h"

namespace platform::ui {

class Menu;
struct CommandUi;
struct NotifyHeader;

// A window of the stand-in: a handle, a control id, a style, a text, a place
// in its parent and its children. Messages reach it through WindowProc, which
// dispatches the common ones to the On... handlers below; the toolkit's widget
// behind it stays inside the implementation.
//
// Sizes follow the window system: MoveWindow sends kWmSize at once, also to a
// hidden window, so a window laid out before it is shown knows its size.
// Styles with kWsCaption, kWsBorder or kWsThickFrame give a child window a
// frame outside its client area (a top-level window's is the desktop's, but
// a pop-up's, kWsPopup, is its own: without a caption it is a tool tip's
// window, frameless, on top, never taking the activation);
// kWsVScroll and kWsHScroll take their scroll bars from the client area's
// right and bottom (scroll_bars.h).
//
// Painting follows the update region: InvalidateRect adds to it, the next
// paint redraws only that part and empties it. The paint context's clip box
// is the region's bounding box and its paint region the region itself, so a
// window that asks RectVisible draws only the pieces that changed.
class Window : public MessageTarget {
public:
    Window();
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // A top-level window when parent is null; rect is in the parent's client
    // coordinates (screen coordinates for top-level windows). Sends kWmCreate
    // and then kWmSize. False when the window already exists.
    bool Create(Window* parent, const Rect& rect, uint32_t style, uint32_t id = 0,
                std::string text = {});
    // When the focus is on the window or one of its descendants it first
    // moves to the parent (kWmKillFocus, as any focus change). Then sends
    // kWmDestroy, destroys the children and ends with PostNcDestroy; the
    // handle is dead afterwards, so posts and timers for it are dropped.
    void DestroyWindow();
    bool IsCreated() const { return m_handle != kNoWindow; }
    WindowHandle GetHandle() const { return m_handle; }
    static Window* FromHandle(WindowHandle handle);

    Window* GetParent() const { return m_parent; }
    uint32_t GetDlgCtrlID() const { return m_id; }
    uint32_t GetStyle() const { return m_style; }
    void ModifyStyle(uint32_t remove, uint32_t add);
    // In z-order, the topmost last.
    const std::vector<Window*>& GetChildren() const { return m_children; }
    // Puts the window above its siblings.
    void BringWindowToTop();
    // Every descendant, depth first, parents before their children.
    void ForEachDescendant(const std::function<void(Window&)>& visit) const;
    Window* GetDlgItem(uint32_t id) const;
    // The topmost visible child containing the client point, this window
    // when none does, null when the point is outside the client area.
    Window* ChildWindowFromPoint(Point client);

    // Keeps kWsVisible in the style as the window's own visibility.
    bool ShowWindow(bool show);
    // Visible itself and all its ancestors.
    bool IsWindowVisible() const;

    void MoveWindow(const Rect& rect, bool repaint = true);
    // In the parent's client coordinates.
    Rect GetWindowRectInParent() const { return m_rect; }
    // In screen coordinates.
    Rect GetWindowRect() const;
    Rect GetClientRect() const;
    void ClientToScreen(Point& point) const;
    void ScreenToClient(Point& point) const;
    // Offset of the client area from the window's top-left corner.
    Point ClientOrigin() const;

    // Sends kWmSetText once the window exists.
    void SetWindowText(std::string text);
    const std::string& GetWindowText() const { return m_text; }

    // Adds the part of the rectangle (client coordinates) inside the client
    // area to the update region, every part asked for since the last paint;
    // erase asks for kWmEraseBkgnd first. On the interface thread; other
    // threads use InvalidateRect of invalidate.h, which comes here.
    void InvalidateRect(const Rect& rect, bool erase = true);
    // The whole client area, erased.
    void Invalidate();
    // The update region's bounding box; empty when nothing waits for a paint.
    Rect GetUpdateRect() const { return m_update.Bounds(); }
    const Region& GetUpdateRegion() const { return m_update; }
    bool NeedsPaint() const { return m_needsPaint; }
    // While frozen, nothing of the window or its children reaches the screen
    // (invalidations are kept); thawing repaints the whole window, as
    // LockWindowUpdate does.
    void SetRedraw(bool redraw);
    bool IsRedrawFrozen() const { return m_frozen; }
    // Paints now when invalid and visible (once the toolkit has put the
    // window on its screen; before that the paint comes with the showing).
    void UpdateWindow();
    // The client area as a paint would show it now: erase, then paint.
    Bitmap RenderClient();
    // Erase and paint the whole client area onto a surface of its size.
    void PaintClient(DeviceContext& dc);
    // What PaintUpdate with `exposed` paints: the update region joined with
    // the exposed parts, inside the client area.
    Region PaintArea(const Region& exposed) const;
    // The paint the window system makes: onto dc, a surface at least the size
    // of the client area, paints the update region joined with `exposed` (parts the
    // toolkit lost, which are erased too), clipped to its bounding box so
    // that GetClipBox gives that, with the region as the paint region;
    // erases each of its rectangles first when asked. The window is valid
    // afterwards. Returns the region painted, empty when nothing was: only
    // its pixels are sure to be the window's, the rest of the bounding box
    // may hold what the window left out.
    Region PaintUpdate(DeviceContext& dc, const Region& exposed = {});

    LRESULT SendMessage(uint32_t message, WPARAM wParam = 0, LPARAM lParam = 0);
    bool PostMessage(uint32_t message, WPARAM wParam = 0, LPARAM lParam = 0);
    LRESULT OnMessage(uint32_t message, WPARAM wParam, LPARAM lParam) final;

    // Input (keys, characters, mouse buttons and moves, the wheel) passes
    // through here before it is sent: first the target's, then each parent's;
    // true means handled, and the message is not sent.
    virtual bool PreTranslateMessage(uint32_t message, WPARAM wParam, LPARAM lParam);

    // The toolkit's side: the widget behind the window, and a top-level
    // widget resized by the user.
    struct Host;
    Host* GetHost() const { return m_host.get(); }
    void OnHostResized(int32_t width, int32_t height);

protected:
    virtual LRESULT WindowProc(uint32_t message, WPARAM wParam, LPARAM lParam);

    virtual void OnCreate() {}
    virtual void OnDestroy() {}
    virtual void OnSize(uint32_t type, int32_t cx, int32_t cy);
    virtual void OnShowWindow(bool show);
    virtual void OnMove(Point clientOrigin);
    // True when the handler set the cursor; hitTest is kHtClient over the
    // client area. The default asks the parent.
    virtual bool OnSetCursor(uint32_t hitTest);
    // The right button released over the frame; the point is in screen coordinates.
    virtual void OnNcRButtonUp(Point screen);
    // True when the background is erased; the default fills the client white.
    virtual bool OnEraseBkgnd(DeviceContext& dc);
    virtual void OnPaint(DeviceContext& dc);
    // Every button and move message, with the kMk... flags and client point.
    virtual void OnMouse(uint32_t message, uint32_t flags, Point point);
    virtual void OnMouseLeave() {}
    virtual void OnKeyDown(uint32_t virtualKey, uint32_t repeat);
    // A typed character (kWmChar), one byte.
    virtual void OnChar(uint32_t character, uint32_t repeat);
    virtual void OnSetFocus(WindowHandle losing);
    virtual void OnKillFocus(WindowHandle taking);
    virtual void OnTimer(uintptr_t id);
    // A scroll bar's code (kSb...) and, for the thumb codes, its 16-bit position.
    virtual void OnHScroll(uint32_t code, int32_t position);
    virtual void OnVScroll(uint32_t code, int32_t position);
    // True when handled; the default asks the parent.
    virtual bool OnMouseWheel(uint32_t flags, int32_t delta, Point screen);
    // True when handled; the default asks the parent. screen is
    // {-1, -1} when the keyboard asked for the menu.
    virtual bool OnContextMenu(WindowHandle clicked, Point screen);
    // True when the command was handled.
    virtual bool OnCommand(uint32_t id);
    virtual void OnClose() { DestroyWindow(); }
    // A child control's kWmNotify; true when handled.
    virtual bool OnNotify(uint32_t id, NotifyHeader& header);
    // True when this window handles the command; it fills in the state.
    virtual bool OnUpdateCommandUi(CommandUi& ui);
    // The menu bar is about to open / one of its popups is about to show.
    virtual void OnInitMenu(Menu& menu);
    virtual void OnInitMenuPopup(Menu& popup, int32_t position);
    virtual void OnCaptureChanged(WindowHandle newHolder);
    // The last thing DestroyWindow does, once the handle is dead and the
    // window and its children are gone: a window the window system owns
    // deletes itself here. Not called from the destructor.
    virtual void PostNcDestroy() {}

    // A top-level window's menu bar takes this much of its top, above the
    // client area.
    void SetMenuBarHeight(int32_t height);

private:
    void AddChild(Window& child);
    void RemoveChild(Window& child);
    // The frame's width at the left, right and bottom, and at the top.
    Point Insets() const;
    void SendSize();
    void SendMove();
    void MoveFocusOutOfSubtree();
    void TakePendingUpdate();

    WindowHandle m_handle = kNoWindow;
    Window* m_parent = nullptr;
    std::vector<Window*> m_children;
    uint32_t m_id = 0;
    uint32_t m_style = 0;
    std::string m_text;
    Rect m_rect;
    bool m_visible = false;
    bool m_needsPaint = false;
    Region m_update;
    bool m_eraseOnPaint = false;
    bool m_destroying = false;
    bool m_frozen = false;
    int32_t m_menuBarHeight = 0;
    std::unique_ptr<Host> m_host;
};

}  // namespace platform::ui
