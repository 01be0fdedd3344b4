#pragma once

#include <cstdint>

namespace platform::ui {

// The state of one menu item or button while its command is routed like the
// command itself (the active view, the frame, the application): the first
// window that handles the command claims it and says whether it is enabled
// and checked. A command nobody claims is grayed.
struct CommandUi {
    uint32_t id = 0;
    bool enabled = true;
    bool checked = false;
    bool removed = false;
    bool handled = false;

    void Enable(bool on = true) {
        enabled = on;
        handled = true;
    }
    void Check(bool on = true) {
        checked = on;
        handled = true;
    }
    // A menu item leaves its menu for good (a command this program can't
    // offer); a button stays as it is.
    void Remove() {
        removed = true;
        handled = true;
    }
};

}  // namespace platform::ui
