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
    Menu* GetMenu() const { return m_menu.get(); }
    // Shows changes of the menu bar's own items (the popups' contents are
    // read each time they open).
    void DrawMenuBar();
    // The small icon of a top-level frame.
    void SetIcon(const Bitmap& icon);

    // Maximised, a child frame covers its parent's client area without its
    // caption and frame; a top-level frame covers the screen's work area.
    void Maximize();
    void Restore();
    bool IsZoomed() const { return m_zoomed; }
    WindowPlacement GetWindowPlacement() const;
    void SetWindowPlacement(const WindowPlacement& placement);

protected:
    LRESULT WindowProc(uint32_t message, WPARAM wParam, LPARAM lParam) override;

private:
    WindowHandle m_view = kNoWindow;
    bool m_zoomed = false;
    Rect m_normal;
    uint32_t m_frameStyle = 0;  // the caption and frame a maximised child gave up
    std::unique_ptr<Menu> m_menu;
};

// Routes every item of the popup (not its sub-menus) through the frame's
// command-state route and sets the items' grayed and checked marks: what the
// menu bar does before a popup shows.
void UpdateMenuItems(FrameWindow& frame, Menu& popup);

class MdiFrame;

// A child frame inside the main frame's MDI client, with its caption and
// thick frame.
class MdiChildFrame : public FrameWindow {
public:
    ~MdiChildFrame() override { DestroyWindow(); }
    // Created inside the frame's MDI client and made the active child.
    bool CreateChild(MdiFrame& frame, const Rect& rect, std::string title, bool visible = true);

protected:
    void OnDestroy() override;

private:
    friend class MdiFrame;
    MdiFrame* m_frame = nullptr;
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
    void MdiActivate(MdiChildFrame& child);
    MdiChildFrame* MdiGetActive() const;
    // The child frames, oldest first.
    std::vector<MdiChildFrame*> GetChildFrames() const;

protected:
    void OnSize(uint32_t type, int32_t cx, int32_t cy) override;

public:
    bool RouteInFrame(uint32_t id) override;
    bool RouteCommandUiInFrame(CommandUi& ui) override;

private:
    friend class MdiChildFrame;
    class Client;
    void ChildGone(MdiChildFrame& child);

    std::unique_ptr<Client> m_client;
    WindowHandle m_active = kNoWindow;
};

}  // namespace platform::ui
