#include "platform/ui/menu.h"
#include "platform/ui/menu_runner.h"
#include "plotmere/chart_window/menus/chart_commands.h"
#include "plotmere/chart_window/menus/chart_menu.h"
#include "plotmere/chart_window/panes/bar_pane.h"
#include "plotmere/chart_window/panes/pane_chart.h"
#include "plotmere/charts/view/view_services.h"
#include "plotmere/core/routing/server_services.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/series/symbol_kind.h"
#include "plotmere/core_ui/chart_data/chart_data.h"
#include "plotmere/core_ui/menus/data_type_menu.h"
#include "plotmere/core_ui/menus/sessions_menu.h"
#include "plotmere/studies/price/study_bars.h"

using platform::ui::Menu;
using namespace chart_ids;

namespace {

// Where the full menu takes its inserted popups, each in the menu as the
// insertions before it left it: "Add Quenlor Study" before "Add Study",
// "Edit Study" and "Remove Study" right after "Add Study" (after the
// separator that follows it when there is no catalogue to insert), and
// "Sessions" after "Change Symbol...".
constexpr int32_t kDataTypesPosition = 25;
constexpr int32_t kStudiesPosition = 27;
constexpr int32_t kSessionsPosition = 1;

bool IsChartTypeCommand(int32_t type) {
    return type >= static_cast<int32_t>(kBars) && type <= static_cast<int32_t>(kHeikinAshi);
}

bool IsCloseDisabled() {
    const auto& closeDisabled = GetViewServices().closeDisabled;
    return closeDisabled && closeDisabled();
}

}  // namespace

std::unique_ptr<Menu> CBarPane::BuildMenu() const {
    std::unique_ptr<Menu> menu = LoadChartMenu(m_chart->menuId);
    PrepareMenu(*menu);
    if (m_chart->menuId != kFullChartMenu) return menu;
    PrepareFullMenu(*menu);
    BuildDataTypeMenu(*menu, kDataTypesPosition, kAnyDataType, kFirstDataType, "Add Quenlor Study",
                      false, kLastDataType);
    BuildStudyMenus(*menu, kStudiesPosition);
    InsertSessionsMenu(*menu, kSessionsPosition);
    return menu;
}

// An item the menu lacks is passed over, so one set of rules serves both.
void CBarPane::PrepareMenu(Menu& menu) const {
    const CChartData& chart = *m_chart;
    // Only a type the menu lists: a damaged layout's number may be any
    // command's.
    if (IsChartTypeCommand(chart.chartType))
        menu.CheckItem(static_cast<uint32_t>(chart.chartType), true);
    menu.CheckItem(kSnapshotWindow, chart.snapshotWindow != 0);
    menu.CheckItem(kCrosshairs, chart.crosshairs != 0);
    menu.CheckItem(kDataWindow, chart.dataWindow != 0);
    if (chart.dataWindow) {
        menu.CheckItem(kAnchor, chart.anchor != 0);
    } else {
        menu.EnableItem(kAnchor, false);
    }
    const CDataSeries* series = chart.GetSeries();
    menu.EnableItem(kCalculatePair, series && series->GetKind() == kKindPair);
    menu.EnableItem(kCloseChart, !IsCloseDisabled());
}

void CBarPane::PrepareFullMenu(Menu& menu) const {
    const CChartData& chart = *m_chart;
    const CStudy* bars = GetBarsStudy();
    menu.CheckItem(kSymbolLock, chart.symbolLock != 0);
    menu.CheckItem(kIntervalLock, chart.intervalLock != 0);
    menu.CheckItem(kDisplayLocks, chart.displayLocks != 0);
    menu.CheckItem(kLogScale, chart.logScale != 0);
    menu.CheckItem(kInvertedScale, chart.invertedScale != 0);
    menu.CheckItem(kAutoScale, bars && bars->valueScale.autoScale != 0);
    menu.CheckItem(kHideReports, chart.hideReports != 0);
    const auto* owner = dynamic_cast<const IPaneChart*>(GetParent());
    menu.EnableItem(kHideReports, owner && owner->GetReportCount() > 0);
    menu.CheckItem(kDisplayNotice, chart.notice != 0);
    menu.CheckItem(kAltNotice, chart.altNotice != 0);
}

void CBarPane::ShowPaneMenu(platform::ui::Point point) {
    platform::ui::Window* chart = GetParent();
    if (!chart) return;
    const std::unique_ptr<Menu> menu = BuildMenu();
    ClientToScreen(point);
    TrackPopupMenu(*menu, platform::ui::kTpmRightButton, point, *chart);
}
