#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "plotmere/charts/view/child_view.h"
#include "plotmere/charts/view/print_view_command.h"

namespace platform::ui {
class Menu;
}

// What the module of a kind of view installs at start-up so the workspace
// can make windows of that kind: the view itself, the popups its frames'
// menu adds to the program's menu, and the caption of its print command
// there. A kind nothing was installed for has no windows: the workspace
// says so, and skips such windows in files.
struct ChildViewKind {
    std::function<std::unique_ptr<CChildView>()> makeView;
    // May be unset: the frames show the program's menu as it is.
    std::function<void(platform::ui::Menu& menu)> addMenuItems;
    // The File menu's item for kPrintViewCommand; empty for a kind that
    // doesn't print.
    std::string printCommandText = {};
};

// Replaces what was installed for the kind; an entry without makeView
// removes it. Process-wide: tests put back what they change.
void InstallChildViewKind(int32_t kind, ChildViewKind entry);
// Null when nothing is installed for the kind.
const ChildViewKind* FindChildViewKind(int32_t kind);
