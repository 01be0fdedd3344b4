/*
 * Answers whether Ctrl or Shift is down, from a replacement function when one is set and otherwise
 * from Qt's live query.
 */
#include "platform/ui/keyboard_state.h"

#include <QGuiApplication>
#include <utility>

#include "platform/ui/window/window_messages.h"

namespace platform::ui {
namespace {

std::function<bool(uint32_t)>& Override() {
    static std::function<bool(uint32_t)> held;
    return held;
}

}  // namespace

bool IsKeyHeldNow(uint32_t virtualKey) {
    if (Override()) return Override()(virtualKey);
    // The cast gives null both without an application object and with a plain QCoreApplication,
    // which has no keyboard to ask.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return false;
    const Qt::KeyboardModifiers modifiers = QGuiApplication::queryKeyboardModifiers();
    if (virtualKey == kVkControl) return modifiers.testFlag(Qt::ControlModifier);
    if (virtualKey == kVkShift) return modifiers.testFlag(Qt::ShiftModifier);
    return false;
}

void SetKeyboardStateForTesting(std::function<bool(uint32_t)> held) {
    Override() = std::move(held);
}

}  // namespace platform::ui
