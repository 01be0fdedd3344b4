#pragma once

#include <cstdint>

#include "plotmere/charts/view/print_view_command.h"

// The quote sheet's row and column commands (its context menus send them).
// The row commands act on the row last clicked, the column commands on the
// column last clicked.
namespace quote_sheet_commands {

inline constexpr uint32_t kInsertEmptyRow = 34891;
inline constexpr uint32_t kDeleteRow = 34892;
inline constexpr uint32_t kClearRow = 34893;
inline constexpr uint32_t kClearAllRows = 35025;
inline constexpr uint32_t kInsertEmptyColumn = 34896;
inline constexpr uint32_t kDeleteColumn = 34895;
inline constexpr uint32_t kClearColumn = 34897;
inline constexpr uint32_t kHideColumn = 35119;
inline constexpr uint32_t kShowHiddenColumn = 35122;
inline constexpr uint32_t kShowAllHiddenColumns = 35120;
inline constexpr uint32_t kColumnProperties = 35026;
// New columns whose Properties dialog runs first: a script column, a column
// of the user's own texts.
inline constexpr uint32_t kInsertScriptColumn = 35022;
inline constexpr uint32_t kInsertCustomColumn = 35043;
// The value-line columns of the Studies menu, and all nine at once.
inline constexpr uint32_t kValueLinesAll = 35096;
// A column of the server's catalogue: 40000 + the record's index.
inline constexpr uint32_t kFirstCatalogueColumn = 40000;
inline constexpr uint32_t kLastCatalogueColumn = 41000;

// Layouts: files of columns and settings (".qlo"), the user's default
// layout, and whole sheets with their rows (".qqs").
inline constexpr uint32_t kLoadLayout = 34866;
inline constexpr uint32_t kSaveLayout = 34867;
inline constexpr uint32_t kLoadDefaultLayout = 35080;
inline constexpr uint32_t kSaveDefaultLayout = 35081;
inline constexpr uint32_t kFactoryDefaults = 35037;
inline constexpr uint32_t kImportEntireSheet = 35047;
inline constexpr uint32_t kExportEntireSheet = 35046;

// The sheet's own settings and the row's position.
inline constexpr uint32_t kEditPosition = 35032;
inline constexpr uint32_t kChangeTitle = 34890;
inline constexpr uint32_t kColors = 34806;
inline constexpr uint32_t kFont = 34807;
inline constexpr uint32_t kSortLock = 35058;
inline constexpr uint32_t kDisplayLabels = 35059;
inline constexpr uint32_t kCloseQuoteSheet = 32795;
// Field columns: 34898 + the row of the quote field table.
inline constexpr uint32_t kFirstFieldColumn = 34898;
inline constexpr uint32_t kLastFieldColumn = 34926;
// Position columns.
inline constexpr uint32_t kPositionSize = 35029;
inline constexpr uint32_t kPositionEntry = 35030;
inline constexpr uint32_t kPositionProfit = 35031;
inline constexpr uint32_t kPositionPercentProfit = 35051;

// The commands on the sheet as a whole: its symbols through the clipboard
// and files, its cells to a CSV file, its symbols to a list or Auto Chart,
// and the sheet to paper.
inline constexpr uint32_t kCopy = 57634;
inline constexpr uint32_t kCut = 57635;
inline constexpr uint32_t kPaste = 57637;
inline constexpr uint32_t kImportSymbols = 35024;
inline constexpr uint32_t kImportCustomData = 35028;
inline constexpr uint32_t kExportSymbols = 35045;
inline constexpr uint32_t kExportData = 34872;
inline constexpr uint32_t kToMyLists = 35138;
inline constexpr uint32_t kAutoChart = 34845;
inline constexpr uint32_t kPrintQuoteSheet = kPrintViewCommand;

}  // namespace quote_sheet_commands
