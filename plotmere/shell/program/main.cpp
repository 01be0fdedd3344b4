#include <string>

#include "platform/ui/gdi/gui_application.h"
#include "platform/ui/message_loop.h"
#include "plotmere/chart_window/chart/chart_view_kind.h"
#include "plotmere/server/connection/server_connection.h"
#include "plotmere/shell/app/chart_app.h"
#include "plotmere/shell/app/scripting_hooks.h"
#include "plotmere/shell/app/shell_hooks.h"

// PlotmereRT: the arguments, if any, are the servers to log on to
// ("host:port" each, or one argument of them separated by commas).
int main(int argc, char** argv) {
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (!commandLine.empty()) commandLine += ',';
        commandLine += argv[i];
    }
    platform::ui::EnsureGuiApplication();
    InstallScripting();
    InstallChartView();
    // Made before the application and ended after it.
    CServerConnection connection;
    // The report list ("BatchReports.dat") is the connection's lists'.
    ShellHooks& hooks = GetShellHooks();
    hooks.loadReportList = [&connection](const std::string& path) {
        connection.GetLists().LoadBatchReports(path);
    };
    hooks.saveReportList = [&connection](const std::string& path) {
        connection.GetLists().SaveBatchReports(path);
    };
    hooks.freeReportList = [&connection] { connection.GetLists().FreeBatchReports(); };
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
