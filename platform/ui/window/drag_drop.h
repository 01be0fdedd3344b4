#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/ui/window/window.h"

namespace platform::ui {

// Dragging text between windows, as the window system's drag and drop does.
// A window registers a drop target, which is asked what a drop at a point
// would do and then takes the drop; a window starts a drag with DoDragDrop,
// which blocks until the drop (or its cancelling) and tells what happened.
// The toolkit's drags and drops are mapped onto this; tests drive the
// targets directly and script the drag source.

// Drop effects (DROPEFFECT_...), or-ed in what a source allows.
inline constexpr uint32_t kDropEffectNone = 0;
inline constexpr uint32_t kDropEffectCopy = 1;
inline constexpr uint32_t kDropEffectMove = 2;

// What a drag carries: its text, when it offers single-byte text (Latin-1;
// other characters as '?').
struct DragData {
    std::optional<std::string> text;
};

// The callbacks of a window's drop target. Points are in the client
// coordinates of the window the target is registered for; keyState holds the
// kMk... flags of the buttons and keys held.
class DropTarget {
public:
    virtual ~DropTarget() = default;
    // The effect a drop here would have, one of those allowed, or none.
    virtual uint32_t OnDragOver(const DragData& data, uint32_t keyState, Point client,
                                uint32_t allowed) = 0;
    // The drag left the window without a drop.
    virtual void OnDragLeave() {}
    // The drop with the effect last answered; true when something was done.
    virtual bool OnDrop(const DragData& data, uint32_t effect, Point client) = 0;
};

// Not owned; the target serves the window until revoked or the window goes.
// False when the window does not exist.
bool RegisterDragDrop(Window& window, DropTarget& target);
void RevokeDragDrop(Window& window);
DropTarget* GetDropTarget(WindowHandle window);

// What happens over a window during a drag (the widgets and drag sources
// call these). DispatchDragOver returns the target's answer within allowed,
// none without a target. DispatchDrop returns the effect when the target did
// something with the drop, else none.
uint32_t DispatchDragOver(Window& window, const DragData& data, uint32_t keyState, Point client,
                          uint32_t allowed);
void DispatchDragLeave(Window& window);
uint32_t DispatchDrop(Window& window, const DragData& data, uint32_t keyState, Point client,
                      uint32_t effect);

// Runs a drag of `data` from the source window until it ends.
class DragSource {
public:
    virtual ~DragSource() = default;
    // The effect of the drop, none when it was cancelled or refused.
    virtual uint32_t DoDragDrop(Window& source, const DragData& data, uint32_t allowed) = 0;
};

// The toolkit's drag; headless (nobody to drag) every drag is cancelled.
DragSource& GetDragSource();
// Not owned; null restores the toolkit's.
void SetDragSource(DragSource* source);

// Drags the text from the window with the effects allowed; blocks until the
// drop and returns its effect (kDropEffectNone: cancelled or refused).
uint32_t DoDragDrop(Window& source, const std::string& text, uint32_t allowed);

// True once a pointer pressed at `pressed` and now at `now` has gone the
// system's drag distance (the toolkit's start-drag distance, measured as it
// measures it: the moves along x and y added). A press that never goes that
// far is a click, not a drag.
bool IsPastDragDistance(Point pressed, Point now);

// For tests: every drag ends over the window and point set here (by handle,
// so a window that went cancels it): the target is asked first, then given
// the drop when it accepts. With no window set, drags are cancelled.
class ScriptedDragSource final : public DragSource {
public:
    void DropOn(WindowHandle window, Point client, uint32_t keyState = 0);
    void Cancel() { m_window = kNoWindow; }
    uint32_t DoDragDrop(Window& source, const DragData& data, uint32_t allowed) override;

    // What the last drag carried and how many there were.
    const DragData& LastData() const { return m_last; }
    int Drags() const { return m_drags; }

private:
    WindowHandle m_window = kNoWindow;
    Point m_client;
    uint32_t m_keyState = 0;
    DragData m_last;
    int m_drags = 0;
};

}  // namespace platform::ui
