// The chart's symbol and series: asking for them, and the series cache's
// notices (0x81F5) handed to every study of every pane.

#include <string>
#include <vector>

#include "plotmere/chart_window/chart/chart_wnd.h"
#include "plotmere/chart_window/chart/series_walk.h"
#include "plotmere/chart_window/embedded/report_wnd.h"
#include "plotmere/chart_window/embedded/snapshot_panel.h"
#include "plotmere/chart_window/panes/study_pane.h"
#include "plotmere/charts/scales/time_scale.h"
#include "plotmere/core/format/symbol_chars.h"
#include "plotmere/core/messages/program_messages.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/studies/base/study.h"

using namespace platform::ui;

// Symbol and interval are judged separately, each against its own lock, and force overrides both
// locks. However many of them change, the series is requested once at the end; when neither
// changes, no request goes out. An empty or refused symbol still lets the interval through.
void CChartWnd::SetSymbol(const std::string& symbol, int32_t interval, int32_t allSessions,
                          bool force) {
    bool changed = false;
    // A lock keeps a symbol; a chart whose stored one was refused has none.
    const bool takesSymbol = force || !m_data.symbolLock || m_data.symbol.empty();
    if (!symbol.empty() && !IsRefusedSymbol(symbol) && symbol != m_data.symbol && takesSymbol) {
        m_data.symbol = symbol;
        changed = true;
    }
    // The sessions setting is taken only along with a different interval. LoadLayout relies on
    // this: it passes the record's own interval with 0 for the sessions, and the allHours just
    // loaded stays.
    if (interval != m_data.interval && (force || !m_data.intervalLock)) {
        m_data.interval = interval;
        m_data.allHours = allSessions;
        changed = true;
    }
    if (changed) m_data.RequestSeries();
}

bool CChartWnd::HasPendingRequests() const {
    return m_data.subscriber.HasPendingRequests();
}

// Returns 1 and changes nothing when the interval is already locked, and 0 once the new interval
// is taken and locked.
int32_t CChartWnd::LockInterval(int32_t interval, int32_t allSessions) {
    if (m_data.intervalLock) return 1;
    m_data.interval = interval;
    m_data.allHours = allSessions;
    SetIntervalLock(1);
    return 0;
}

// Studies are told the subscription id, not the series. The ids are copied:
// a study may register or ask as it hears of them, which refills the
// subscriber's list.
LRESULT CChartWnd::OnSeriesNotice(uint32_t code, CDataSeries* series) {
    CSeriesSubscriber& subscriber = m_data.subscriber;
    const int32_t main = m_data.subscriptionId;
    switch (code) {
        // One series may serve several subscriptions, such as the chart's main one and a study's
        // own. Each id is handled by itself, and only the main one goes through OnMainLoaded with
        // its time scale, title and reports.
        case kSeriesLoaded: {
            subscriber.OnSeriesLoaded(series);
            const std::vector<int32_t> ids = subscriber.GetIds();
            for (const int32_t id : ids) {
                if (id == main) {
                    OnMainLoaded();
                } else {
                    OnOtherLoaded(id);
                }
            }
            break;
        }
        // FindIds fills the subscriber's list with the ids this series serves, so it must run
        // before GetIds. The main id gets no separate treatment on a reload.
        case kSeriesReloaded: {
            subscriber.FindIds(series);
            const std::vector<int32_t> ids = subscriber.GetIds();
            for (const int32_t id : ids) OnReloaded(id);
            break;
        }
        case kSeriesFailed:
            subscriber.DropPending(series, false);
            break;
        case kSeriesRerequest:
        case kSeriesRelease:
            // The studies drop their calculations before the subscriber lets go of the series or
            // asks for it again, so none goes on with results from bars that are about to change.
            for (CStudy* study : AllStudies()) study->ResetCalculation();
            if (code == kSeriesRerequest) {
                subscriber.Rerequest(series);
            } else {
                subscriber.ReleaseSeries(series);
            }
            break;
        case kSeriesLastBarChanged:
        case kSeriesNewBar: {
            subscriber.FindIds(series);
            const std::vector<int32_t> ids = subscriber.GetIds();
            for (const int32_t id : ids) {
                if (id == main) {
                    OnMainUpdated(code == kSeriesNewBar);
                } else {
                    OnOtherUpdated(id);
                }
            }
            break;
        }
        // The count from FindIds is checked before front(), which must not be called on an empty
        // list. The main id is looked for only in first place.
        case kSeriesTitleChanged:
            // Only the main series names the chart.
            if (series && subscriber.FindIds(series) > 0 && subscriber.GetIds().front() == main)
                OnTitleChanged(*series);
            break;
        default:
            break;
    }
    return 1;
}

// Every pane refits with Recalculate(1), so the new data's range shows even
// where the user turned automatic scaling off.
void CChartWnd::OnMainLoaded() {
    CDataSeries* series = m_data.GetSeries();
    // A load can arrive before the time scale is made, or with no series to show; there is nothing
    // to lay out then.
    if (!series || !m_timeScale) return;
    {
        SeriesWalk walk(m_data);
        // The time scale is set up before the panes hear of the series, so the studies and the
        // refit that follow work with bars already placed.
        m_timeScale->ComputeVolumeWidths();
        m_timeScale->Layout(0);
        // The anchor is a bar index, which would point at some unrelated bar in the newly loaded
        // series.
        m_timeScale->anchorBar = CTimeScale::kNoBar;
        for (const auto& pane : m_panes) pane->OnSeriesLoaded(m_data.subscriptionId);
        // The pending study is held outside the panes, so the loop above misses it and it has to
        // be told separately. The other series handlers do the same.
        if (m_pendingStudy) m_pendingStudy->OnSeriesLoaded(m_data.subscriptionId);
        OnTitleChanged(*series);
        for (const auto& report : m_reports) report->SetSeries(series);
        if (m_data.dataWindow) RefillDataWindow();
        // A loop of its own, after every pane has taken the series in: a study's inputs may be the
        // outputs of a study in another pane.
        for (const auto& pane : m_panes) pane->Recalculate(1);
        InvalidateAll();
    }
    // Comes after the walk has closed, and after the studies have heard of the load, since hearing
    // of it can make them register or ask for more.
    m_data.subscriber.RequestAddedArrays();
    m_snapshot->SetSymbol(series->GetSymbol());
}

void CChartWnd::OnMainUpdated(bool newBar) {
    if (!m_timeScale) return;
    SeriesWalk walk(m_data);
    // On a new bar the time scale moves on first, so that the studies, the data window and the
    // refit below all see the new bar positions. A change to the last bar skips this step.
    if (newBar) m_timeScale->AdvanceOnNewBar();
    m_timeScale->ComputeVolumeWidths();
    for (const auto& pane : m_panes) pane->OnSeriesUpdated(m_data.subscriptionId);
    if (m_pendingStudy) m_pendingStudy->OnSeriesUpdated(m_data.subscriptionId);
    if (m_data.dataWindow) RefillDataWindow();
    // An update refits through RecomputePanes, not with the Recalculate(1) that a load uses.
    RecomputePanes();
}

// A series other than the main one feeds studies only, so the time scale's layout, the anchor, the
// title and the reports are left as they are. The panes still refit, because the studies' values
// may have changed.
void CChartWnd::OnOtherLoaded(int32_t id) {
    {
        SeriesWalk walk(m_data);
        for (const auto& pane : m_panes) pane->OnSeriesLoaded(id);
        if (m_pendingStudy) m_pendingStudy->OnSeriesLoaded(id);
        if (m_data.dataWindow) RefillDataWindow();
        RecomputePanes();
    }
    m_data.subscriber.RequestAddedArrays();
}

// Like OnOtherLoaded but without asking for further arrays, and the same whether a bar was added
// or only the last one changed.
void CChartWnd::OnOtherUpdated(int32_t id) {
    SeriesWalk walk(m_data);
    for (const auto& pane : m_panes) pane->OnSeriesUpdated(id);
    if (m_pendingStudy) m_pendingStudy->OnSeriesUpdated(id);
    if (m_data.dataWindow) RefillDataWindow();
    RecomputePanes();
}

// Serves main and other subscriptions alike. The time scale and the anchor are not touched.
void CChartWnd::OnReloaded(int32_t id) {
    SeriesWalk walk(m_data);
    for (const auto& pane : m_panes) pane->OnSeriesReloaded(id);
    if (m_pendingStudy) m_pendingStudy->OnSeriesReloaded(id);
    if (m_data.dataWindow) RefillDataWindow();
}

void CChartWnd::OnTitleChanged(CDataSeries& series) {
    std::string title;
    series.GetTitle(title);
    // The window text is set before the frame is told, because the frame's title is taken from the
    // view. The frame may be absent. The bar pane is a window of its own, so its repaint is asked
    // for separately.
    SetWindowText(title);
    if (Window* frame = GetParent()) frame->SendMessage(kWmFrameTitle, kFrameTitleFromView);
    Invalidate();
    if (CStudyPane* bar = GetPane(0)) bar->Invalidate();
}

void CChartWnd::RefillDataWindow() {
    // Without a crosshair bar there is no bar to report on, and the table keeps its earlier rows.
    if (!m_timeScale || m_timeScale->crosshairBar == CTimeScale::kNoBar) return;
    SeriesWalk walk(m_data);
    CDataSeries* series = m_data.GetSeries();
    // The table lives in the chart record and AddReportRows takes no arguments, so the bars, the
    // date and the intraday mark must be in place before the panes are called. Without a series
    // the date is -1.
    CReportTable& table = m_data.reportTable;
    table.barMark = 0;
    table.crosshairBar = m_timeScale->crosshairBar;
    table.anchorBar = m_timeScale->anchorBar;
    table.date = series ? series->GetDate(table.crosshairBar) : -1;
    // Only an interval above 0 counts as intraday; 0, a negative interval or no series gives 0.
    m_data.intradayMark = series && series->GetInterval() > 0 ? 1 : 0;
    // Rewinding starts the rows over, and the panes then add theirs in pane order, the bar pane
    // first. The layout comes last, when all the rows are in.
    table.Rewind();
    for (const auto& pane : m_panes) pane->AddReportRows();
    m_dataWindow.Layout();
}
