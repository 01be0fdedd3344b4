#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/ui/gdi/gui_application.h"
#include "plotmere/chart_window/chart/chart_view_kind.h"
#include "plotmere/shell/templates/builtin_templates.h"

// make_templates FOLDER: writes the program's built-in templates into
// FOLDER, as the build does beside the program. Needs no display.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::ui::EnsureGuiApplication();
    InstallChartView();
    std::string error;
    if (!WriteBuiltInTemplates(argv[1], &error)) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
        return 1;
    }
    return 0;
}
