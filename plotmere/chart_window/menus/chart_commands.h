#pragma once

#include <cstdint>

#include "plotmere/charts/view/print_view_command.h"

// The chart window's commands, as its menus and the control panel's toolbar
// number them.
namespace chart_ids {

inline constexpr uint32_t kPrintChart = kPrintViewCommand;
// Chart types: the command is the type the chart record keeps.
inline constexpr uint32_t kBars = 32772;
inline constexpr uint32_t kCandles = 32773;
inline constexpr uint32_t kLine = 32774;
inline constexpr uint32_t kEquivolume = 32776;
inline constexpr uint32_t kHeikinAshi = 32777;

inline constexpr uint32_t kReset = 32781;
inline constexpr uint32_t kCalculatePair = 32784;
inline constexpr uint32_t kCrosshairs = 32788;
inline constexpr uint32_t kChangeSymbol = 32789;
inline constexpr uint32_t kSymbolLock = 32790;
inline constexpr uint32_t kIntervalLock = 32791;
inline constexpr uint32_t kAnchor = 32792;
inline constexpr uint32_t kCloseChart = 32795;

inline constexpr uint32_t kColors = 34806;
inline constexpr uint32_t kFont = 34807;
inline constexpr uint32_t kRemoveAllStudies = 34812;
inline constexpr uint32_t kHome = 34813;
inline constexpr uint32_t kThickenBars = 34814;
inline constexpr uint32_t kThinBars = 34815;
inline constexpr uint32_t kIncreaseSpacing = 34816;
inline constexpr uint32_t kDecreaseSpacing = 34817;
inline constexpr uint32_t kDataWindow = 34820;
inline constexpr uint32_t kDisplayLocks = 34821;
inline constexpr uint32_t kLogScale = 34824;
inline constexpr uint32_t kHideReports = 34832;
inline constexpr uint32_t kDisplayNotice = 34849;
inline constexpr uint32_t kChartOffset = 34853;
inline constexpr uint32_t kLoadLayout = 34866;
inline constexpr uint32_t kSaveLayout = 34867;
inline constexpr uint32_t kRemoveToolsForSymbol = 34876;
inline constexpr uint32_t kRemoveAllTools = 34877;
inline constexpr uint32_t kTemplateHelp = 34884;
inline constexpr uint32_t kInvertedScale = 34888;
inline constexpr uint32_t kHideMinorAxis = 35007;
inline constexpr uint32_t kSnapshotWindow = 35050;
inline constexpr uint32_t kLoadDefaultLayout = 35080;
inline constexpr uint32_t kSaveDefaultLayout = 35081;
inline constexpr uint32_t kAltNotice = 35085;
inline constexpr uint32_t kAutoScale = 35088;
inline constexpr uint32_t kCopyChart = 35131;

// "Add Report": the report kinds; the toolbar's 33826-33830, 33870 and 33871
// ask for the same kinds.
inline constexpr uint32_t kReportSectorType1 = 34826;
inline constexpr uint32_t kReportSectorType4 = 34827;
inline constexpr uint32_t kReportGroup = 34828;
inline constexpr uint32_t kReportGroupType1 = 34829;
inline constexpr uint32_t kReportGroupType4 = 34830;
inline constexpr uint32_t kReportPowerRankHigh = 34870;
inline constexpr uint32_t kReportPowerRankLow = 34871;

// Ranges: "Add Study" (the study catalogue's commands), the data-type
// studies of "Add Quenlor Study" (the first id + the catalogue record's
// index); "Edit Study", "Remove Study" and the sessions are the bar pane's
// and the session list's (CStudyPane, sessions_menu.h).
inline constexpr uint32_t kFirstStudy = 32800;
inline constexpr uint32_t kLastStudy = 33801;
// The catalogue holds more than a thousand records: the range reaches up to
// the "Edit Study" items, and the menu leaves out what would pass its end.
inline constexpr uint32_t kFirstDataType = 40000;
inline constexpr uint32_t kLastDataType = 49999;

}  // namespace chart_ids
