#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "plotmere/core/routing/server_services.h"

namespace enable {
class TypeLibrary;
}
namespace platform::ui {
class Menu;
}

class CMainFrame;

// What the application shell takes from parts of the program that are filled
// in by their own modules at start-up (the scripting side, the server's lists,
// the workspace manager, the upgrade download). An unset hook does nothing:
// the step is skipped, a question counts as answered yes, a list is empty.
struct ShellHooks {
    // Start-up: the script engine's initialisation.
    std::function<void()> initScriptEngine;

    // The report list kept in "BatchReports.dat" (the path given): read at
    // start-up, written and freed at exit.
    std::function<void(const std::string& path)> loadReportList;
    std::function<void(const std::string& path)> saveReportList;
    std::function<void()> freeReportList;

    // Start-up's last step: the data feed's trade window in the control panel,
    // then the initial workspace.
    std::function<void(CMainFrame& frame)> createTradeWindow;
    std::function<void(CMainFrame& frame)> openInitialWorkspace;

    // The workspace manager's question before the main frame closes: false
    // (the user cancelled) keeps the program running.
    std::function<bool()> askSave;

    // The workspace manager's recent-file list: how many entries it holds,
    // putting them into a menu in place of its first entry (command 57616),
    // and opening entry `index` (0 for 57616).
    std::function<int32_t()> recentFileCount;
    std::function<void(platform::ui::Menu& menu)> updateRecentFileMenu;
    std::function<void(int32_t index)> openRecentFile;

    // The script function list's sources: the program's script type library
    // (null when it can't be had; kept for the process's life), and the
    // server's data-type catalogue in table order.
    std::function<const enable::TypeLibrary*()> loadScriptTypeLibrary;
    std::function<std::vector<const DataTypeEntry*>()> dataTypeCatalogue;

    // The upgrade download: fetches the upgrader from `address` into `target`
    // and starts it. Unset, the download dialog does it.
    std::function<void(const std::string& address, const std::string& target)> downloadUpgrader;
};

// The process's hooks; modules set theirs before CChartApp::InitInstance.
ShellHooks& GetShellHooks();
