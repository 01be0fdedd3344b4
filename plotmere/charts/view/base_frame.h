#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/window/frame_window.h"
#include "plotmere/charts/view/child_view.h"

// What sets the frames of one kind apart: their kind name (the frame's title
// text and first caption), how their view is made, and the resources the
// workspace gives them (the frame's small icon, its shared menu).
struct ChildFrameTraits {
    int32_t kind;
    const char* kindName;
    const char* viewName;
    uint32_t viewStyle;
    int32_t frameResource;
    int32_t menuResource;
};

// The traits of a kind of window; null for a kind that has none.
const ChildFrameTraits* FindChildFrameTraits(int32_t kind);

// The frame of every MDI child window: one view of its kind, made from what
// the kind's module installed (child_view_kinds.h), filling the frame. The
// view is offered every command first and gets the focus; the frame paints
// nothing itself. Command 57602 closes the frame; message 0x800B (wParam 1)
// from the view makes the view's window text the frame's title and caption.
class CBaseFrame : public platform::ui::MdiChildFrame {
public:
    // The view's id: the framework's first pane.
    static constexpr uint32_t kViewId = 0xE900;
    static constexpr uint32_t kCmdClose = 57602;

    explicit CBaseFrame(const ChildFrameTraits& traits);
    ~CBaseFrame() override;

    const ChildFrameTraits& Traits() const { return m_traits; }
    int32_t GetKind() const { return m_traits.kind; }
    // Null until the window exists.
    CChildView* GetView() const { return m_view.get(); }
    const std::string& GetTitleText() const { return m_title; }

protected:
    // Without a view of the kind, or when it can't be made, the frame
    // destroys itself: its creation fails.
    void OnCreate() override;
    void OnSize(uint32_t type, int32_t cx, int32_t cy) override;
    void OnSetFocus(platform::ui::WindowHandle losing) override;
    bool OnEraseBkgnd(platform::ui::DeviceContext&) override { return true; }
    bool OnCommand(uint32_t id) override;
    platform::ui::LRESULT WindowProc(uint32_t message, platform::ui::WPARAM wParam,
                                     platform::ui::LPARAM lParam) override;

private:
    const ChildFrameTraits& m_traits;
    std::unique_ptr<CChildView> m_view;
    std::string m_title;
};
