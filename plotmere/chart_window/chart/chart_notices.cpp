// What the chart's children ask of it (kWmChartNotify), the views' broadcast
// (0x8009) and its reports' notices (0x8006).

#include "plotmere/chart_window/chart/chart_wnd.h"
#include "plotmere/chart_window/chart/series_walk.h"
#include "plotmere/chart_window/embedded/report_wnd.h"
#include "plotmere/chart_window/embedded/snapshot_panel.h"
#include "plotmere/chart_window/panes/bar_pane.h"
#include "plotmere/charts/scales/price_scale_wnd.h"
#include "plotmere/charts/scales/time_scale.h"
#include "plotmere/charts/view/view_services.h"
#include "plotmere/core/messages/program_messages.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/studies/base/study.h"

using namespace platform::ui;

namespace {

// The report notices the control panel acts on.
constexpr WPARAM kFirstPanelNotice = 4;
// Both ends are included, so notices 4, 5, 6 and 7 are passed on.
constexpr WPARAM kLastPanelNotice = 7;

}  // namespace

LRESULT CChartWnd::WindowProc(uint32_t message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case kWmSeriesUpdate:
            return OnSeriesNotice(static_cast<uint32_t>(wParam),
                                  reinterpret_cast<CDataSeries*>(lParam));
        case kWmChartNotify:
            return OnChartNotify(static_cast<uint32_t>(wParam), lParam);
        case kWmViewBroadcast:
            OnViewBroadcast(static_cast<uint32_t>(wParam), lParam);
            return 1;
        // Reports speak to the chart, which hands the panel's notices on unchanged. Both the
        // service and the window it returns may be absent; the notice is then dropped, and the
        // report still gets 1.
        case kWmReportToChart:
            if (wParam >= kFirstPanelNotice && wParam <= kLastPanelNotice &&
                GetViewServices().controlPanelWindow) {
                if (Window* panel = GetViewServices().controlPanelWindow())
                    panel->SendMessage(kWmReportToChart, wParam, lParam);
            }
            return 1;
        default:
            return CChildView::WindowProc(message, wParam, lParam);
    }
}

// The meaning of lParam depends on the code. The answer is 1, for unknown codes too, except for
// kNotifyRemovePane, whose sender gets the result of AskRemovePane.
LRESULT CChartWnd::OnChartNotify(uint32_t code, LPARAM lParam) {
    switch (code) {
        // Refits and repaints without marking the workspace modified; kNotifyRepaint does the
        // reverse, marking it but leaving the ranges alone.
        case kNotifyRecompute:
            RecomputePanes();
            InvalidateAll();
            break;
        case kNotifyCrosshairTime:
            BroadcastToViews(*this, kBroadcastCrosshairTime, lParam);
            break;
        case kNotifyAnchor:
            OnAnchorNotice();
            break;
        case kNotifyRepaint:
            InvalidateAll();
            MarkModified();
            break;
        case kNotifyRemovePane:
            return AskRemovePane(lParam);
        case kNotifyRemovePaneNow:
            RemovePaneNow(lParam);
            break;
        case kNotifyModified:
            if (m_data.dataWindow) RefillDataWindow();
            MarkModified();
            break;
        case kNotifyCrosshairStudies:
        case kNotifyScaleStudies:
            m_commands.EditStudyList(code, lParam);
            break;
        case kNotifyRemoveReport:
            // Posted rather than sent: the request may come from within the report's own message
            // handling, which has to finish before RemoveReportNow takes the report away.
            PostMessage(kWmChartNotify, kNotifyRemoveReportNow, lParam);
            break;
        case kNotifyRemoveReportNow:
            RemoveReportNow(lParam);
            break;
        case kNotifyStudyDrag:
            StartStudyDrag(lParam);
            break;
        case kNotifySeparate:
            SeparateStudies(lParam);
            break;
        case kNotifyRelayout:
            Relayout();
            break;
        case kNotifyEqualise:
            EqualisePanes();
            break;
        case kNotifyDataDump:
            // Without a series there is nothing to dump and no file is written. The walk stays
            // open for the whole dump.
            if (CDataSeries* series = m_data.GetSeries()) {
                SeriesWalk walk(m_data);
                series->DumpToFile(kDataDumpFile);
            }
            break;
        case kNotifyLineTool:
            if (GetViewServices().showCurrentLineTool) GetViewServices().showCurrentLineTool();
            break;
        case kNotifyToolsModified:
            MarkModified();
            break;
        case CSnapshotPanel::kNotifySized:
            // A new size of the snapshot panel places the data window again, but one that was
            // moved keeps its position.
            if (m_data.dataWindow && !m_dataWindow.moved) ShowDataWindow();
            break;
        case kNotifyShareRange:
            ShareBarPaneRange();
            break;
        default:
            break;
    }
    return 1;
}

// The time scale's anchor moved: with the data window shown the anchor
// comparison comes on.
void CChartWnd::OnAnchorNotice() {
    // Without the data window the notice has no effect here, not even a repaint.
    if (!m_data.dataWindow) return;
    // The toolbar button is published only when the flag really changes. The widths are reset
    // before the refill, since RefillDataWindow ends by laying the data window out.
    if (!m_data.anchor) {
        m_data.anchor = 1;
        Publish(kCmdAnchor, true);
    }
    m_dataWindow.ResetWidths();
    RefillDataWindow();
    InvalidateAll();
}

// The scale window is matched by address against both scales of each pane, and its owner gets the
// request. When no pane owns the window, nothing happens.
void CChartWnd::OnScaleLabel(CPriceScaleWnd& window, CValueScale& scale, int32_t label) {
    for (const auto& pane : m_panes) {
        if (&pane->RightScale() == &window || &pane->LeftScale() == &window) {
            pane->ForwardScaleRequest(&scale, label);
            return;
        }
    }
}

// Applies to both scales of the bar pane, and counts as a change to the workspace. Before the bar
// pane exists it does nothing.
void CChartWnd::ShareBarPaneRange() {
    CBarPane* bar = GetBarPane();
    if (!bar) return;
    bar->RightScale().ShareFirstRange();
    bar->LeftScale().ShareFirstRange();
    InvalidateAll();
    MarkModified();
}

// Takes what other parts of the program send to the views. Codes not listed here are ignored.
void CChartWnd::OnViewBroadcast(uint32_t code, LPARAM value) {
    switch (code) {
        case kBroadcastApplySymbol:
            ApplyCurrentSymbol(false);
            break;
        case kBroadcastCrosshairTime:
            // The crosshair time matters only while the crosshairs or the data window show it;
            // otherwise the time scale isn't even asked.
            if (!m_timeScale || (!m_data.crosshairs && !m_data.dataWindow)) break;
            {
                SeriesWalk walk(m_data);
                // False from the time scale ends the case, which saves a refill and a repaint for
                // each broadcast that moves nothing. The break leaves the switch and closes the
                // walk on the way.
                if (!m_timeScale->SetCrosshairTime(static_cast<int32_t>(value))) break;
            }
            if (m_data.dataWindow) RefillDataWindow();
            InvalidateAll();
            break;
        case kBroadcastReportValue:
            for (const auto& report : m_reports) report->TakeBroadcastValue(value);
            break;
        case kBroadcastCrosshairs:
            // Both sides are reduced to on or off before they are compared, so a value of 5
            // against a flag of 1 counts as equal. A chart already in the wanted state does no
            // work.
            if ((value != 0) != (m_data.crosshairs != 0)) SetCrosshairs(value != 0);
            break;
        case kBroadcastDataWindow:
            if ((value != 0) != (m_data.dataWindow != 0)) SetDataWindowShown(value != 0);
            break;
        default:
            break;
    }
}
