/*
 * Steps through a run's symbol list and works out the chart grid of a printed page. Both work only
 * on the values they are given; timing and printing are left to the caller.
 */
#include "plotmere/shell/panel/auto_run.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "plotmere/shell/panel/panel_report.h"

using platform::ui::PrinterCaps;

namespace {

// Columns x rows of the fixed choices, by charts per page.
struct FixedLayout {
    int32_t perPage;
    int32_t columns;
    int32_t rows;
};
constexpr FixedLayout kFixedLayouts[] = {{1, 1, 1}, {2, 1, 2}, {4, 2, 2},
                                         {6, 2, 3}, {8, 2, 4}, {9, 3, 3}};

}  // namespace

std::optional<AutoSymbolList::Shown> AutoSymbolList::Step() {
    if (paused || next >= symbols.size()) return std::nullopt;
    // Braced initialisers run left to right, so the symbol is read before next moves on, and place
    // counts from 1.
    Shown shown{symbols[next], ++next};
    if (next == symbols.size() && repeat) next = 0;
    return shown;
}

// Defaulted here because destroying a BatchContext needs the complete CPanelReport, which the
// header only declares.
AutoRunState::AutoRunState() = default;
AutoRunState::~AutoRunState() = default;
AutoRunState::AutoRunState(AutoRunState&&) noexcept = default;
AutoRunState& AutoRunState::operator=(AutoRunState&&) noexcept = default;

ChartPageGeometry ComputeChartPageGeometry(const PrinterCaps& caps, int32_t lineHeight, bool title,
                                           int32_t perPage, int32_t columns, int32_t rows) {
    ChartPageGeometry page;
    page.width = caps.physicalWidth - caps.logPixelsX;
    page.height = caps.physicalHeight - caps.logPixelsY;
    // Device coordinates start at the printable corner, so at 600 dots per inch and an offset of
    // 100, left is 300 - 100 = 200.
    page.left = caps.logPixelsX / 2 - caps.physicalOffsetX;
    page.top = caps.logPixelsY / 2 - caps.physicalOffsetY;
    // The footer's line and a half; a title's as much again above.
    const int32_t band = lineHeight * 3 / 2;
    page.height -= band;
    if (title) {
        page.height -= band;
        page.top += band;
    }
    if (perPage == 0) {
        page.columns = std::max(1, columns);
        page.rows = std::max(1, rows);
        page.perPage = page.columns * page.rows;
        return page;
    }
    // Needs the table in ascending order: 5 finds 6, while 12 finds nothing and takes the last
    // entry, index 5.
    const auto fixed =
        std::find_if(std::begin(kFixedLayouts), std::end(kFixedLayouts),
                     [perPage](const FixedLayout& l) { return l.perPage >= perPage; });
    const FixedLayout& layout = fixed != std::end(kFixedLayouts) ? *fixed : kFixedLayouts[5];
    page.perPage = layout.perPage;
    page.columns = layout.columns;
    page.rows = layout.rows;
    // Compares the area left after margins and bands; when that is wider than tall, 6 charts go 3
    // x 2. Custom grids returned earlier and keep their shape.
    if (page.height < page.width) std::swap(page.columns, page.rows);
    return page;
}
