#include "plotmere/chart_window/panes/bar_pane.h"

#include <algorithm>
#include <string>

#include "platform/ui/window/frame_window.h"
#include "plotmere/charts/scales/time_scale.h"
#include "plotmere/charts/themes/color_themes.h"
#include "plotmere/charts/view/view_services.h"
#include "plotmere/core/series/series_lock.h"
#include "plotmere/core_ui/chart_data/chart_data.h"
#include "plotmere/studies/factory/study_factory.h"
#include "plotmere/studies/price/study_bars.h"

using namespace platform::ui;

CBarPane::CBarPane(CChartData* chart) : CStudyPane(chart) {
    labelsEnabled = 0;
    m_chart->priceStudy =
        AddStudy(CreateStudy(CStudyBars::kCommand, nullptr, m_chart, /*studyId=*/0));
    ShowPriceAxis();
}

// The price axis is the bars study's scale: it is the one shown (the
// overlays share its range and show only their value labels). Nothing else
// ever shows it, so a chart made without a layout, or from a layout that
// kept it hidden, would have no prices on its axis.
void CBarPane::ShowPriceAxis() {
    if (CStudyBars* bars = GetBarsStudy()) bars->valueScale.shown = 1;
}

CBarPane::~CBarPane() {
    if (m_chart->priceStudy && m_chart->priceStudy == FirstStudy()) m_chart->priceStudy = nullptr;
}

CStudyBars* CBarPane::GetBarsStudy() const {
    return dynamic_cast<CStudyBars*>(FirstStudy());
}

CStudy* CBarPane::AddStudy(std::unique_ptr<CStudy> study) {
    if (study && study->commandId == CStudyBars::kCommand && GetBarsStudy()) return nullptr;
    return CStudyPane::AddStudy(std::move(study));
}

// The studies' outputs point into the series' arrays, which the feed thread
// may grow meanwhile: drawing and fitting read them under the series' lock.
void CBarPane::Draw(DeviceContext& dc) {
    const SeriesLock lock(m_chart->GetSeries());
    const int32_t saved = dc.SaveDC();
    const Rect client = GetClientRect();
    dc.SelectFont(m_chart->GetFont());
    dc.SetTextColor(m_chart->colors[kColorRightScaleText]);
    dc.SetTextAlign(kTaLeft | kTaTop);
    const CTimeScale* timeScale = m_chart->timeScale;
    const bool gridLaid = FillBackground(dc, client, true);
    if (timeScale) DrawGrids(dc, client, *timeScale, gridLaid);
    DrawTexts(dc, client);
    if (timeScale) DrawStudies(dc, client, *timeScale);
    dc.RestoreDC(saved);
}

void CBarPane::DrawGrids(DeviceContext& dc, const Rect& client, const CTimeScale& timeScale,
                         bool timeGridLaid) {
    const CStudy* bars = GetBarsStudy();
    int32_t skipGrid = 0;
    for (const auto& study : m_studies) {
        if (study.get() == bars) continue;
        if (const int32_t answer = study->DrawBackground(dc, client, ScaleOf(*study), timeScale))
            skipGrid = answer;
    }
    timeScale.DrawTimeGrid(dc, &client, timeGridLaid ? 1 : skipGrid);
    if (bars) m_right->DrawGrid(dc, &bars->valueScale, &client, skipGrid);
}

// Both texts lie on the background, so the grid shows through them; the
// title only stands in for the caption a maximised frame hides.
void CBarPane::DrawTexts(DeviceContext& dc, const Rect& client) const {
    const int32_t margin = m_chart->spaceWidth;
    dc.SetBkMode(kTransparent);
    if (m_chart->notice) {
        const ViewServices& services = GetViewServices();
        const auto& source = m_chart->altNotice ? services.altNoticeText : services.noticeText;
        const std::string text = source ? source() : std::string();
        if (!text.empty()) {
            dc.SetTextAlign(kTaRight | kTaTop);
            dc.TextOut(client.right - margin, client.top, text);
        }
    }
    if (IsFrameMaximized()) {
        const std::string& title = GetParent()->GetWindowText();
        if (!title.empty()) {
            dc.SetTextAlign(kTaLeft | kTaTop);
            dc.TextOut(client.left + margin, client.top, title);
        }
    }
    dc.SetTextAlign(kTaLeft | kTaTop);
}

void CBarPane::DrawStudies(DeviceContext& dc, const Rect& client, const CTimeScale& timeScale) {
    CStudy* bars = GetBarsStudy();
    for (const auto& study : m_studies) {
        if (study.get() != bars) study->Draw(dc, client, ScaleOf(*study), timeScale);
    }
    if (!bars) return;
    bars->DrawLineTools(dc, client, ScaleOf(*bars), timeScale);
    bars->Draw(dc, client, ScaleOf(*bars), timeScale);
}

bool CBarPane::IsFrameMaximized() const {
    const Window* chart = GetParent();
    const auto* frame = chart ? dynamic_cast<const FrameWindow*>(chart->GetParent()) : nullptr;
    return frame && frame->IsZoomed();
}

void CBarPane::Recalculate(int32_t flag) {
    const SeriesLock lock(m_chart->GetSeries());
    const CTimeScale* timeScale = m_chart->timeScale;
    if (!timeScale) return;
    const CStudy* bars = GetBarsStudy();
    const bool apply = flag != 0 || !bars || bars->valueScale.autoScale != 0;
    ComputeRanges(std::max(timeScale->firstVisibleBar, 0), timeScale->lastVisibleBar, true, apply);
    m_right->RecalcDirtyScales();
    m_left->RecalcDirtyScales();
}
