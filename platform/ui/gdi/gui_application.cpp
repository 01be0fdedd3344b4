#include "platform/ui/gdi/gui_application.h"

#include <QApplication>
#include <QtGlobal>

namespace platform::ui {

void EnsureGuiApplication() {
    if (QCoreApplication::instance() != nullptr) return;
    static int argc = 1;
    static char name[] = "plotmere";
    static char* argv[] = {name, nullptr};
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !qEnvironmentVariableIsSet("DISPLAY") &&
        !qEnvironmentVariableIsSet("WAYLAND_DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Never destroyed: at exit Qt's own globals may already be gone, and a
    // QApplication torn down after them crashes the process.
    static QApplication* const app = new QApplication(argc, argv);
    (void)app;
}

}  // namespace platform::ui
