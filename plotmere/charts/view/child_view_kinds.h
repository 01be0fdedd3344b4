#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "plotmere/charts/view/child_view.h"

namespace platform::ui {
class Menu;
}

// What the module of a kind of view installs at start-up so the workspace
// can make windows of that kind: the view itself, and the popups its frames'
// menu adds to the program's menu. A kind nothing was installed for has no
// windows: the workspace says so, and skips such windows in files.
struct ChildViewKind {
    std::function<std::unique_ptr<CChildView>()> makeView;
    // May be unset: the frames show the program's menu as it is.
    std::function<void(platform::ui::Menu& menu)> addMenuItems;
};

// Replaces what was installed for the kind; an entry without makeView
// removes it. Process-wide: tests put back what they change.
void InstallChildViewKind(int32_t kind, ChildViewKind entry);
// Null when nothing is installed for the kind.
const ChildViewKind* FindChildViewKind(int32_t kind);
