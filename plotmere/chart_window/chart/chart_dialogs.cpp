// The chart's dialogs: the studies shown with the crosshairs, the symbol
// entry, the chart offset, the sessions and a pair's order calculator; and
// the view's Home and Reset.

#include <optional>
#include <utility>

#include "plotmere/chart_window/chart/chart_menu_commands.h"
#include "plotmere/chart_window/chart/chart_wnd.h"
#include "plotmere/chart_window/menus/chart_commands.h"
#include "plotmere/charts/view/view_services.h"
#include "plotmere/core/routing/series_router.h"
#include "plotmere/core/series/bar_interval.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/series/symbol_kind.h"
#include "plotmere/core/sessions/sessions_dialog_service.h"
#include "plotmere/core_ui/chart_data/chart_data.h"
#include "plotmere/core_ui/menus/sessions_menu.h"
#include "plotmere/dialogs/chart/dlg_calculate_pair.h"
#include "plotmere/dialogs/chart/dlg_chart_offset.h"
#include "plotmere/dialogs/chart/dlg_expression.h"
#include "plotmere/dialogs/chart/study_check_dialogs.h"
#include "plotmere/studies/base/study.h"

using namespace platform::ui;

namespace {

// Whether a study shows its values with the crosshairs: its data-window
// rows.
bool EditCrosshairFlags(const std::vector<CStudy*>& studies) {
    std::vector<StudyCheck> checks;
    for (const CStudy* study : studies) {
        std::string title;
        study->GetTitle(title);
        checks.push_back({title, study->report ? 1 : 0});
    }
    if (checks.empty() || !EditCrosshairStudies(checks)) return false;
    for (size_t i = 0; i < studies.size(); ++i) studies[i]->report = checks[i].flag;
    return true;
}

}  // namespace

bool CChartCommands::OnDialogCommand(uint32_t id) {
    switch (id) {
        case chart_ids::kHome:
            ResetView(0);
            return true;
        case chart_ids::kReset:
            ResetView(1);
            return true;
        case chart_ids::kChangeSymbol:
            ChangeSymbol();
            return true;
        case chart_ids::kChartOffset:
            ChangeChartOffset();
            return true;
        case chart_ids::kCalculatePair:
            CalculatePair();
            return true;
        case kEditSessionsCommand:
            EditSessions();
            return true;
        default:
            return false;
    }
}

// The price study's scaling goes back to automatic, and the time scale to
// the newest bars (with the default spacing for a full reset). Only the
// scaling is the workspace's: the view moves without a modified mark.
void CChartCommands::ResetView(int32_t resetSpacing) {
    if (!m_chart.HasTimeScale()) return;
    bool scaled = false;
    if (CStudy* price = m_chart.PriceStudy(); price && !price->valueScale.autoScale) {
        price->valueScale.autoScale = 1;
        scaled = true;
    }
    m_chart.ResetTimeView(resetSpacing);
    m_chart.RecomputePanes();
    m_chart.InvalidateAll();
    if (scaled) m_chart.MarkModified();
}

// The time scale goes back to the newest bars with the new offset.
void CChartCommands::ChangeChartOffset() {
    if (!EditChartOffset(m_chart.Data().chartOffset) || !m_chart.HasTimeScale()) return;
    m_chart.ResetTimeView(0);
    m_chart.RecomputePanes();
    m_chart.InvalidateAll();
    m_chart.MarkModified();
}

void CChartCommands::ChangeSymbol() {
    ExpressionEntry entry;
    entry.symbol = m_chart.Data().symbol;
    FormatInterval(m_chart.Data().interval, entry.interval);
    entry.allSessions = m_chart.Data().allHours;
    if (!EditExpression(m_chart.DialogOwner(), 0, m_chart.Data().intervalLock != 0, entry)) return;
    // The chart keeps its symbol and interval.
    if (TellIfRefused(entry.symbol)) return;
    m_chart.SetSymbol(entry.symbol, ParseInterval(entry.interval.c_str()), entry.allSessions, true);
    m_chart.MarkModified();
}

// The dialog runs on the router's copy of the pair, so that the feed can
// keep filling the legs (under the cache's lock) while it is open.
void CChartCommands::CalculatePair() {
    const CDataSeries* series = m_chart.Data().GetSeries();
    ISeriesRouter* router = GetSeriesRouter();
    if (!series || series->GetKind() != kKindPair || !router) return;
    if (std::optional<PairToCalculate> pair = router->CopyPair(series))
        ShowCalculatePair(std::move(*pair));
}

// Codes 7 (the data window: every pane's studies) and 8 (a price scale:
// its pane's).
void CChartCommands::EditStudyList(uint32_t code, LPARAM scale) {
    std::vector<CStudy*> studies;
    if (code == CChartWnd::kNotifyCrosshairStudies) {
        m_chart.CollectChartStudies(studies);
    } else if (!m_chart.CollectScaleStudies(static_cast<WindowHandle>(scale), studies)) {
        return;
    }
    if (!EditCrosshairFlags(studies)) return;
    if (code == CChartWnd::kNotifyCrosshairStudies) {
        if (m_chart.Data().dataWindow) m_chart.RefillDataWindow();
    } else {
        m_chart.RecomputePanes();
    }
    m_chart.MarkModified();
}
