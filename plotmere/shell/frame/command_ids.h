#pragma once

#include <cstdint>

// Commands of the main frame's menus, as the resources number them.
namespace shell_ids {

inline constexpr uint32_t kNewChart = 32793;
inline constexpr uint32_t kNewSeasonality = 34850;
inline constexpr uint32_t kNewQuoteSheet = 34889;
inline constexpr uint32_t kNewLevel2 = 34887;
inline constexpr uint32_t kNewBrowser = 35001;
inline constexpr uint32_t kNewWorkspace = 57600;
inline constexpr uint32_t kOpenWorkspace = 57601;
inline constexpr uint32_t kSaveWorkspace = 57603;
inline constexpr uint32_t kSaveWorkspaceAs = 57604;
inline constexpr uint32_t kPrintWorkspace = 57607;
// The recent-file entries, 16 of them.
inline constexpr uint32_t kRecentFileFirst = 57616;
inline constexpr uint32_t kRecentFileLast = 57631;
inline constexpr uint32_t kAppExit = 57665;

inline constexpr uint32_t kModeCharts = 34802;
inline constexpr uint32_t kModeReport = 34803;
inline constexpr uint32_t kModePanels = 34882;
inline constexpr uint32_t kShowQuickLoads = 35124;
inline constexpr uint32_t kSingleTabLine = 35132;
inline constexpr uint32_t kShowTradeWindow = 35087;

inline constexpr uint32_t kSettings = 34833;
inline constexpr uint32_t kDefaultBars = 35077;
inline constexpr uint32_t kReportColoring = 34831;
inline constexpr uint32_t kRefreshReports = 34842;
inline constexpr uint32_t kPurgeUnusedSeries = 35069;
inline constexpr uint32_t kSetupBatchPrint = 34854;
inline constexpr uint32_t kBatchPrintReports = 34855;
inline constexpr uint32_t kAutoPrintCustom = 34886;
inline constexpr uint32_t kAutoHalt = 34847;
inline constexpr uint32_t kAutoPause = 34869;

// The active view edits its title; no menu carries it.
inline constexpr uint32_t kEditTitle = 35034;
// The drawing tools the toolbar's "Line Tools" menu picks (14000-14007 now).
inline constexpr uint32_t kFirstDrawingTool = 14000;
inline constexpr uint32_t kLastDrawingTool = 14999;

inline constexpr uint32_t kWindowCascade = 57650;
inline constexpr uint32_t kWindowTileHorizontally = 57651;
inline constexpr uint32_t kWindowTileVertically = 57652;
// The Window menu's list of the open windows, in the order they were made;
// past the ninth, "More Windows..." lists them all.
inline constexpr uint32_t kFirstWindowItem = 0xFF00;
inline constexpr uint32_t kWindowItemCount = 9;
inline constexpr uint32_t kMoreWindows = kFirstWindowItem + kWindowItemCount;

inline constexpr uint32_t kHelp = 57670;
inline constexpr uint32_t kQuickStartVideos = 35027;
inline constexpr uint32_t kWhatsNew = 35040;
inline constexpr uint32_t kIndicatorVideos = 35038;
inline constexpr uint32_t kStrategyVideos = 35039;
inline constexpr uint32_t kSymbolGuide = 35055;
inline constexpr uint32_t kServiceHelp = 35074;
inline constexpr uint32_t kAppAbout = 57664;

}  // namespace shell_ids
