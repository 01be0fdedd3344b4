#pragma once

#include <cstdint>
#include <functional>

#include "platform/ui/window/window.h"
#include "platform/ui/window/window_placement.h"

namespace platform::ui {

// The application's handler, last in every command route; true when handled.
using CommandHandler = std::function<bool(uint32_t id)>;
void SetApplicationCommandHandler(CommandHandler handler);
bool RouteToApplication(uint32_t id);

// A frame with a view: commands (kWmCommand, as menus and toolbars send them)
// go to the active view first, then to the frame, then to the application.
class FrameWindow : public Window {
public:
    void SetActiveView(Window* view);
    Window* GetActiveView() const;
    bool RouteCommand(uint32_t id);
    // The view and then the frame; the application comes after.
    virtual bool RouteInFrame(uint32_t id);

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
};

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

// The main frame: a top-level frame whose client area is filled by the MDI
// client, the parent of the child frames. Commands go to the active child's
// view and frame, then to the main frame, then to the application.
class MdiFrame : public FrameWindow {
public:
    MdiFrame();
    ~MdiFrame() override;

    bool CreateFrame(const Rect& rect, std::string title, bool visible = true);
    Window& GetMdiClient() { return m_client; }
    void MdiActivate(MdiChildFrame& child);
    MdiChildFrame* MdiGetActive() const;
    // The child frames, oldest first.
    std::vector<MdiChildFrame*> GetChildFrames() const;

protected:
    void OnSize(uint32_t type, int32_t cx, int32_t cy) override;

public:
    bool RouteInFrame(uint32_t id) override;

private:
    friend class MdiChildFrame;
    void ChildGone(MdiChildFrame& child);

    Window m_client;
    WindowHandle m_active = kNoWindow;
};

}  // namespace platform::ui
