#include <string>

#include "platform/ui/gdi/gui_application.h"
#include "platform/ui/message_loop.h"
#include "plotmere/server/connection/server_connection.h"
#include "plotmere/shell/app/chart_app.h"

// PlotmereRT: the arguments, if any, are the servers to log on to
// ("host:port" each, or one argument of them separated by commas).
int main(int argc, char** argv) {
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (!commandLine.empty()) commandLine += ',';
        commandLine += argv[i];
    }
    platform::ui::EnsureGuiApplication();
    // Made before the application and ended after it.
    CServerConnection connection;
    int32_t result = 0;
    {
        CChartApp app(connection, {{}, commandLine});
        if (app.InitInstance()) {
            result =
                platform::ui::RunMessageLoop([&app](int32_t count) { return app.OnIdle(count); });
        }
        app.ExitInstance();
    }
    return result;
}
