/*
 * Builds the control lists and enabling rules that make up a page layout group. The caller joins
 * the pieces in its own order and adds Rules() to its declaration, since the rules refer to
 * controls by id and act on the lists built here.
 */
#include "plotmere/dialogs/printing/print_layout_controls.h"

namespace dialogs::print_layout {

using namespace decl;

Controls WorkspaceControls() {
    return {WithSize(TextEdit(kIdWorkspace, "Workspace:"), 220, 0),
            Beside(Button(kIdBrowse, "..."), kIdWorkspace), Check(kIdUseCurrent, "Use Current")};
}

Controls PerPageControls(bool checked) {
    // The range goes only to the integer edits; plain texts carry none.
    const std::optional<Range> check =
        checked ? std::optional<Range>(kGridRange) : std::optional<Range>();
    ControlDecl columns =
        checked ? IntEdit(kIdColumns, "Columns:", check) : TextEdit(kIdColumns, "Columns:");
    ControlDecl rows = checked ? IntEdit(kIdRows, "Rows:", check) : TextEdit(kIdRows, "Rows:");
    return {FixedDropList(kIdPerPage, "Workspaces per page:", FixedList::kChartsPerPage),
            std::move(columns), std::move(rows)};
}

Controls PageNumberControls(bool checked) {
    // Even when checked, the starting page has no range, unlike columns and rows.
    return {Check(kIdPageNumbers, "Print page numbers starting at:"),
            Beside(checked ? IntEdit(kIdStartingPage, "") : TextEdit(kIdStartingPage, ""),
                   kIdPageNumbers)};
}

std::vector<ControlRule> Rules() {
    // The braces after the first id hold the values for which the controls listed last are
    // enabled; for the drop list, -1 means nothing selected and 0 is its first entry.
    return {{ControlRule::Effect::kEnable, kIdUseCurrent, {0}, {kIdWorkspace, kIdBrowse}},
            {ControlRule::Effect::kEnable, kIdPerPage, {-1, 0}, {kIdColumns, kIdRows}}};
}

}  // namespace dialogs::print_layout
