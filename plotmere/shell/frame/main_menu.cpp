/*
 * Builds the frame's menu bars from tables of command ids and texts. MakeMainMenu hands one brace
 * list per popup to Popup, which turns it into a menu, and appends the results in display order.
 * MakeModeMenu starts from that same bar and takes one popup out, so an entry changed in the
 * tables changes in both bars.
 */
#include "plotmere/shell/frame/main_menu.h"

#include <initializer_list>
#include <utility>

#include "plotmere/shell/frame/command_ids.h"

namespace {

using platform::ui::Menu;

// An item; id 0 is a separator.
struct Entry {
    uint32_t id;
    const char* text;
};

// Items come out in list order. The list's array lives only until the calling expression ends, so
// the loop may read it here but nothing may keep a reference to it.
std::unique_ptr<Menu> Popup(std::initializer_list<Entry> entries) {
    auto menu = std::make_unique<Menu>();
    for (const Entry& entry : entries) {
        if (entry.id == 0) {
            menu->AppendSeparator();
        } else {
            menu->AppendItem(entry.id, entry.text);
        }
    }
    return menu;
}

}  // namespace

std::unique_ptr<Menu> MakeMainMenu() {
    using namespace shell_ids;
    // Append order sets the positions, File at 0 to Help at 4, so a new popup belongs before Help
    // if Help is to stay last.
    auto bar = std::make_unique<Menu>();
    bar->AppendPopup(Popup({{kNewChart, "New Chart"},
                            {kNewQuoteSheet, "New Quote Sheet"},
                            {kNewLevel2, "New Level 2"},
                            {kNewSeasonality, "New Seasonality"},
                            {kNewBrowser, "New Browser"},
                            {0, ""},
                            {kNewWorkspace, "&New Workspace"},
                            {kOpenWorkspace, "&Open Workspace"},
                            {kSaveWorkspace, "&Save Workspace"},
                            {kSaveWorkspaceAs, "Save Workspace &As..."},
                            {0, ""},
                            {kPrintWorkspace, "&Print Workspace..."},
                            {0, ""},
                            {kRecentFileFirst, "Recent File"},
                            {0, ""},
                            {kAppExit, "E&xit"}}),
                     "&File");
    bar->AppendPopup(Popup({{kModeCharts, "Charts"},
                            {kModeReport, "Report"},
                            {kModePanels, "Panels"},
                            {0, ""},
                            {kShowQuickLoads, "Quick Loads"},
                            {kSingleTabLine, "Single Tab Line"},
                            {kShowTradeWindow, "Trade Window"}}),
                     "&View");
    bar->AppendPopup(Popup({{kSettings, "Settings..."},
                            {kDefaultBars, "Default Bars..."},
                            {kReportColoring, "Report Coloring..."},
                            {kRefreshReports, "Refresh Reports"},
                            {kPurgeUnusedSeries, "Purge Unused Data"},
                            {0, ""},
                            {kSetupBatchPrint, "Setup Batch Print..."},
                            {kBatchPrintReports, "Batch Print Reports..."},
                            {kAutoPrintCustom, "Auto Print (Custom List...)"},
                            {kAutoHalt, "Auto Halt"},
                            {kAutoPause, "Auto Pause"}}),
                     "&Tools");
    bar->AppendPopup(Popup({{kWindowCascade, "Cascade"},
                            {kWindowTileHorizontally, "Tile Horizontally"},
                            {kWindowTileVertically, "Tile Vertically"}}),
                     "&Window");
    bar->AppendPopup(Popup({{kHelp, "Help"},
                            {kQuickStartVideos, "Quick Start Videos"},
                            {kWhatsNew, "What's New"},
                            {kIndicatorVideos, "Indicator Videos"},
                            {kStrategyVideos, "Strategy Videos"},
                            {0, ""},
                            {kSymbolGuide, "Symbol Guide"},
                            {kServiceHelp, "Service Help"},
                            {0, ""},
                            {kAppAbout, "About"}}),
                     "&Help");
    return bar;
}

std::unique_ptr<Menu> MakeModeMenu() {
    auto bar = MakeMainMenu();
    for (int32_t i = 0; i < bar->GetItemCount(); ++i) {
        // The popup is found by its exact text, ampersand included. If the label in MakeMainMenu
        // changes and this one doesn't, nothing matches and the bar keeps its Window menu.
        if (bar->ItemAt(i)->text != "&Window") continue;
        bar->RemoveItem(i);
        // Removing index 3 moves Help from 4 to 3, so going on would step over it; the one match
        // ends the search.
        break;
    }
    return bar;
}
