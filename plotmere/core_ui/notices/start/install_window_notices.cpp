#include "plotmere/core_ui/notices/window_notices.h"

// Linked as an object file into every program that links pm_core_ui (see its
// CMakeLists.txt), so the windows hear the model before main runs, as they
// did when the model posted to them itself.
namespace {

[[maybe_unused]] const bool g_installed = (InstallWindowNotices(), true);

}  // namespace
