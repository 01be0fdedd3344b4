#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/ui/gdi/bitmap.h"
#include "platform/ui/menu.h"
#include "platform/ui/window/command_ui.h"
#include "platform/ui/window/window.h"
#include "platform/ui/window/window_placement.h"

namespace platform::ui {

// The application's handler, last in every command route; true when handled.
using CommandHandler = std::function<bool(uint32_t id)>;
void SetApplicationCommandHandler(CommandHandler handler);
bool RouteToApplication(uint32_t id);
// The application's part of the command-state route; true when it handles
// the command (and filled in the state).
using CommandUiHandler = std::function<bool(CommandUi& ui)>;
void SetApplicationCommandUiHandler(CommandUiHandler handler);

// A frame with a view: commands (kWmCommand, as menus and toolbars send them)
// go to the active view first, then to the frame, then to the application.
// The state of a menu item or button (kWmUpdateCommandUi) takes the same
// route.
class FrameWindow : public Window {
public:
    void SetActiveView(Window* view);
    Window* GetActiveView() const;
    bool RouteCommand(uint32_t id);
    // The view and then the frame; the application comes after.
    virtual bool RouteInFrame(uint32_t id);
    // True when some window or the application handles the command.
    bool RouteCommandUi(CommandUi& ui);
    virtual bool RouteCommandUiInFrame(CommandUi& ui);

    // The menu bar of a top-level frame, null for none. Before the bar's
    // menus open the frame hears kWmInitMenu, before each popup shows
    // kWmInitMenuPopup; then every item's state is routed as CommandUi, and
    // an item no window claims is grayed. A chosen item is posted to the
    // frame as kWmCommand.
    void SetMenu(std::unique_ptr<Menu> menu);
    // The menu the bar shows: a shared one when given, else the frame's own.
    Menu* GetMenu() const { return m_shared ? m_shared : m_menu.get(); }
    // Shows a menu the frame doesn't own in place of its own (null for its
    // own again), as an MDI frame shows its active child's; the owner keeps
    // it alive while shown.
    void ShowSharedMenu(Menu* menu);
    // Shows changes of the menu bar's own items (the popups' contents are
    // read each time they open).
    void DrawMenuBar();
    // The small icon: a top-level frame's goes to the desktop, a child
    // frame's shows at the left of its caption.
    void SetIcon(const Bitmap& icon);
    const Bitmap* GetIcon() const { return m_icon.IsNull() ? nullptr : &m_icon; }

    // Maximised, a child frame covers its parent's client area without its
    // caption and frame; a top-level frame covers the screen's work area.
    void Maximize();
    void Restore();
    bool IsZoomed() const { return m_zoomed; }
    WindowPlacement GetWindowPlacement() const;
    // A stored placement is taken as the window system would: no larger than
    // the screen (with a frame's margin), no further out than it can track.
    void SetWindowPlacement(const WindowPlacement& placement);

protected:
    LRESULT WindowProc(uint32_t message, WPARAM wParam, LPARAM lParam) override;

private:
    WindowHandle m_view = kNoWindow;
    bool m_zoomed = false;
    Rect m_normal;
    uint32_t m_frameStyle = 0;  // the caption and frame a maximised child gave up
    std::unique_ptr<Menu> m_menu;
    Menu* m_shared = nullptr;
    Bitmap m_icon;
};

// Routes every item of the popup (not its sub-menus) through the frame's
// command-state route and sets the items' grayed and checked marks, or takes
// out the items their handler removed: what the menu bar does before a popup
// shows.
void UpdateMenuItems(FrameWindow& frame, Menu& popup);

class MdiFrame;

// A child frame inside the main frame's MDI client, with its caption and
// thick frame. A click anywhere in it makes it the active child.
class MdiChildFrame : public FrameWindow {
public:
    ~MdiChildFrame() override { DestroyWindow(); }
    // Created inside the frame's MDI client, on top, and made the active
    // child. An empty rect takes the client's next default place.
    bool CreateChild(MdiFrame& frame, const Rect& rect, std::string title, bool visible = true);
    // The MDI frame while the child exists, else null.
    MdiFrame* GetMdiFrame() const { return m_frame; }

    // The menu the MDI frame's bar shows while this child is active; null
    // for the frame's own. Not owned.
    void SetSharedMenu(Menu* menu) { m_sharedMenu = menu; }
    Menu* GetSharedMenu() const { return m_sharedMenu; }

    // The caption's buttons, in window coordinates (empty while maximised,
    // when the caption is gone): close, and maximise or restore.
    Rect CloseBoxRect() const;
    Rect MaxBoxRect() const;
    // kHtClose, kHtMaxButton or kHtCaption for a point of the caption bar
    // (window coordinates), 0 elsewhere.
    uint32_t HitTestCaption(Point point) const;
    // What the caption's buttons and a double click on it do.
    void ToggleMaximized();

protected:
    void OnDestroy() override;
    // A child the MDI frame adopted goes to DeleteAfterDispatch here;
    // overrides call this.
    void PostNcDestroy() override;

private:
    friend class MdiFrame;
    MdiFrame* m_frame = nullptr;
    MdiFrame* m_owner = nullptr;
    Menu* m_sharedMenu = nullptr;
};

// The main frame: a top-level frame with the MDI client, the parent of the
// child frames. The client fills the frame's client area unless another
// window hosts it and lays it out. Commands go to the active child's view and
// frame, then to the main frame, then to the application.
class MdiFrame : public FrameWindow {
public:
    MdiFrame();
    ~MdiFrame() override;

    // The frame with the MDI client filling it.
    bool CreateFrame(const Rect& rect, std::string title, bool visible = true);
    // The MDI client as a child of `host` (the frame, or a window inside it
    // that places the client); false when it exists already or the host
    // isn't created.
    bool CreateMdiClient(Window& host, const Rect& rect);
    Window& GetMdiClient();
    // Makes the child active and puts it on top; when the active child was
    // maximised, the new one takes its place maximised and the old one is
    // restored. The frame's menu bar shows the child's shared menu.
    void MdiActivate(MdiChildFrame& child);
    MdiChildFrame* MdiGetActive() const;
    // The child frames in z-order, the one at the back first.
    std::vector<MdiChildFrame*> GetChildFrames() const;

    // The frame owns a created child from now on, until its window is
    // destroyed (closed by the user, or with the frame); then the child is
    // deleted once the handlers running have returned. Returns the child.
    MdiChildFrame& AdoptChild(std::unique_ptr<MdiChildFrame> child);

    // The arrangements of the window menu, also as kWmMdiTile and
    // kWmMdiCascade to the client. Visible children are placed front to back
    // (a maximised one is restored first): tiled side by side
    // (kMdiTileVertical) or one above the other (kMdiTileHorizontal), in a
    // grid once there are more than three; cascaded from the top-left
    // corner, the front child last.
    void MdiTile(uint32_t how);
    void MdiCascade();
    void MdiRestore(MdiChildFrame& child);
    void MdiMaximize(MdiChildFrame& child);
    // Where a child made with an empty rect goes: a step below and right of
    // the last such place, three quarters of the client in size.
    Rect NextDefaultChildRect() const;

protected:
    void OnSize(uint32_t type, int32_t cx, int32_t cy) override;

public:
    bool RouteInFrame(uint32_t id) override;
    bool RouteCommandUiInFrame(CommandUi& ui) override;

private:
    friend class MdiChildFrame;
    class Client;
    void ChildGone(MdiChildFrame& child);
    void ReleaseAdopted(MdiChildFrame& child);
    std::vector<MdiChildFrame*> ArrangedChildren();
    void ShowMenuOf(MdiChildFrame* child);

    std::unique_ptr<Client> m_client;
    WindowHandle m_active = kNoWindow;
    std::vector<std::unique_ptr<MdiChildFrame>> m_adopted;
};

// The child frame a window lies in (the window itself or an ancestor), null
// for none.
MdiChildFrame* MdiChildFrameOf(Window& window);

}  // namespace platform::ui
