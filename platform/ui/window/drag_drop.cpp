/*
 * Keeps a table from window handle to drop target and carries a drag through it. DispatchDragOver
 * asks the target for an effect, and DispatchDrop hands over the drop with that effect. DoDragDrop
 * starts a drag through the installed source, or through the Qt one when none is installed.
 * ScriptedDragSource calls the same dispatch functions directly, with no pointer involved.
 */
#include "platform/ui/window/drag_drop.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <unordered_map>

#include "platform/ui/dialog_service.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/window/window_host.h"

namespace platform::ui {
namespace {

// Windows and their targets live on the interface thread.
std::unordered_map<WindowHandle, DropTarget*>& Targets() {
    static std::unordered_map<WindowHandle, DropTarget*> targets;
    return targets;
}

class ToolkitDragSource final : public DragSource {
public:
    // Blocks in exec until the drag ends. The mime data belongs to the QDrag once it is set, so it
    // is not deleted here.
    uint32_t DoDragDrop(Window& source, const DragData& data, uint32_t allowed) override {
        QWidget* widget = WidgetOf(source);
        if (IsHeadless() || widget == nullptr) return kDropEffectNone;
        auto* mime = new QMimeData;
        if (data.text) mime->setText(TextToQt(*data.text));
        QDrag drag(widget);
        drag.setMimeData(mime);
        Qt::DropActions actions;
        if (allowed & kDropEffectCopy) actions |= Qt::CopyAction;
        if (allowed & kDropEffectMove) actions |= Qt::MoveAction;
        switch (drag.exec(actions)) {
            case Qt::CopyAction:
                return kDropEffectCopy;
            case Qt::MoveAction:
                return kDropEffectMove;
            default:
                return kDropEffectNone;
        }
    }
};

DragSource*& InstalledSource() {
    static DragSource* source = nullptr;
    return source;
}

}  // namespace

bool RegisterDragDrop(Window& window, DropTarget& target) {
    if (!window.IsCreated()) return false;
    // A second registration for the same window replaces the first target.
    Targets()[window.GetHandle()] = &target;
    if (QWidget* widget = WidgetOf(window)) widget->setAcceptDrops(true);
    return true;
}

void RevokeDragDrop(Window& window) {
    Targets().erase(window.GetHandle());
    if (QWidget* widget = WidgetOf(window)) widget->setAcceptDrops(false);
}

DropTarget* GetDropTarget(WindowHandle window) {
    const auto it = Targets().find(window);
    if (it == Targets().end()) return nullptr;
    // A window can go without being revoked. Its entry is dropped at the next lookup, so the
    // target pointer is not used for a window that no longer exists.
    if (!IsWindow(window)) {
        Targets().erase(it);
        return nullptr;
    }
    return it->second;
}

uint32_t DispatchDragOver(Window& window, const DragData& data, uint32_t keyState, Point client,
                          uint32_t allowed) {
    DropTarget* target = GetDropTarget(window.GetHandle());
    if (target == nullptr) return kDropEffectNone;
    // The mask keeps the answer within what the source allows: copy and move (3) with move allowed
    // (2) gives 2, a move.
    const uint32_t effect = target->OnDragOver(data, keyState, client, allowed) & allowed;
    // A target answering several effects gets the first of them.
    if (effect & kDropEffectCopy) return kDropEffectCopy;
    return effect & kDropEffectMove;
}

void DispatchDragLeave(Window& window) {
    if (DropTarget* target = GetDropTarget(window.GetHandle())) target->OnDragLeave();
}

uint32_t DispatchDrop(Window& window, const DragData& data, uint32_t, Point client,
                      uint32_t effect) {
    DropTarget* target = GetDropTarget(window.GetHandle());
    // A refused drag ends here without the target's OnDrop being called.
    if (target == nullptr || effect == kDropEffectNone) return kDropEffectNone;
    return target->OnDrop(data, effect, client) ? effect : kDropEffectNone;
}

DragSource& GetDragSource() {
    static ToolkitDragSource toolkit;
    // The source is looked up at each drag, so a change takes effect from the next one.
    return InstalledSource() ? *InstalledSource() : toolkit;
}

void SetDragSource(DragSource* source) {
    InstalledSource() = source;
}

uint32_t DoDragDrop(Window& source, const std::string& text, uint32_t allowed) {
    return GetDragSource().DoDragDrop(source, DragData{text}, allowed);
}

bool IsPastDragDistance(Point pressed, Point now) {
    // A press at (10, 10) now at (13, 6) has moved 3 + 4 = 7.
    const QPoint moved(now.x - pressed.x, now.y - pressed.y);
    return moved.manhattanLength() >= QApplication::startDragDistance();
}

void ScriptedDragSource::DropOn(WindowHandle window, Point client, uint32_t keyState) {
    m_window = window;
    m_client = client;
    m_keyState = keyState;
}

uint32_t ScriptedDragSource::DoDragDrop(Window&, const DragData& data, uint32_t allowed) {
    // Recorded before the target is looked up, so cancelled and refused drags count too.
    m_last = data;
    ++m_drags;
    Window* target = Window::FromHandle(m_window);
    if (target == nullptr) return kDropEffectNone;
    const uint32_t effect = DispatchDragOver(*target, data, m_keyState, m_client, allowed);
    // The target's handler may have closed its window.
    target = Window::FromHandle(m_window);
    if (target == nullptr) return kDropEffectNone;
    if (effect == kDropEffectNone) {
        // The target has seen the drag over it, so a refusal is followed by a leave and not by
        // silence.
        DispatchDragLeave(*target);
        return kDropEffectNone;
    }
    return DispatchDrop(*target, data, m_keyState, m_client, effect);
}

}  // namespace platform::ui
