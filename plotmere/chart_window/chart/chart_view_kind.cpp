/*
 * Registers a factory for the chart kind that returns a new, caller-owned chart window on each
 * call.
 */
#include "plotmere/chart_window/chart/chart_view_kind.h"

#include <memory>

#include "plotmere/charts/view/child_view_kinds.h"
#include "plotmere/chart_window/chart/chart_wnd.h"

void InstallChartView() {
    InstallChildViewKind(kViewKindChart,
                         {[] { return std::make_unique<CChartWnd>(); }, {}, "Print Chart..."});
}
