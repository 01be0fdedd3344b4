#pragma once

#include <cstdint>
#include <vector>

#include "plotmere/dialogs/engine/decl_builders.h"
#include "plotmere/dialogs/engine/dialog_declaration.h"

// The "Layout" controls of the auto-print dialogs, which "Settings" shows
// too: the workspace printed, charts per page and the page's title and
// numbers.
namespace dialogs::print_layout {

inline constexpr int32_t kIdWorkspace = 1166;
inline constexpr int32_t kIdBrowse = 1167;  // "..."
inline constexpr int32_t kIdUseCurrent = 1196;
inline constexpr int32_t kIdPerPage = 1055;
inline constexpr int32_t kIdColumns = 1195;
inline constexpr int32_t kIdRows = 1197;
inline constexpr int32_t kIdPrintTitle = 1193;
inline constexpr int32_t kIdTitle = 1149;  // the custom list's title text
inline constexpr int32_t kIdPageNumbers = 1194;
inline constexpr int32_t kIdStartingPage = 1192;
inline constexpr int32_t kIdMakeDefault = 1183;

// Columns and rows of a "(Custom)" page.
inline constexpr Range kGridRange{1, 100};

// The workspace path with "..." beside it, and "Use Current".
decl::Controls WorkspaceControls();
// "Workspaces per page:" and the columns and rows; `checked` refuses
// columns and rows outside 1..100 on OK, else they are plain texts the
// dialog reads itself.
decl::Controls PerPageControls(bool checked);
// "Print page numbers starting at:" and the starting page: a whole number
// when `checked`, else a plain text the dialog reads itself.
decl::Controls PageNumberControls(bool checked);
// The workspace path and "..." only while "Use Current" is not ticked;
// columns and rows only while "(Custom)" or nothing is chosen per page.
std::vector<ControlRule> Rules();

}  // namespace dialogs::print_layout
