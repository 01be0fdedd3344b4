#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plotmere/dialogs/controls/edit_grid.h"
#include "plotmere/dialogs/engine/fake_controls.h"

namespace dialogs::testing {

using GridRows = std::vector<std::vector<std::string>>;

// The cells of a dialog's edit grid, every row but the empty input row;
// nothing when the dialog has no such grid.
inline GridRows RowsOf(const FakeControls& c, int32_t id) {
    GridRows rows;
    const CEditGridCtrl* grid = CustomControl<CEditGridCtrl>(c, id);
    if (grid == nullptr) return rows;
    for (int32_t row = 0; row + 1 < grid->GetRowCount(); ++row) {
        std::vector<std::string> cells(static_cast<size_t>(grid->GetColumnCount()));
        for (int32_t column = 0; column < grid->GetColumnCount(); ++column) {
            grid->GetCell(column, row, cells[static_cast<size_t>(column)]);
        }
        rows.push_back(std::move(cells));
    }
    return rows;
}

}  // namespace dialogs::testing
