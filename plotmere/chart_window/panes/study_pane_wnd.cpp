/*
 * Fits, paints and stores a pane whose studies hang on a right and a left value scale. Recalculate
 * fits the ranges over the visible bars, then has both scale windows update their dirty scales;
 * Draw fits nothing itself, so a change of range needs Recalculate before the repaint. Both hold
 * the series' lock for their whole run. Save and Load mirror each other: first the studies, then a
 * group with the pane's settings.
 */
#include "plotmere/chart_window/panes/study_pane_wnd.h"

#include <algorithm>
#include <cmath>

#include "plotmere/charts/scales/time_scale.h"
#include "plotmere/charts/themes/color_themes.h"
#include "plotmere/core/series/series_lock.h"
#include "plotmere/core/stream/tagged_file.h"
#include "plotmere/core_ui/chart_data/chart_data.h"
#include "plotmere/studies/base/study.h"

using platform::ui::DeviceContext;
using platform::ui::Rect;

CStudyPaneWnd::CStudyPaneWnd(CChartData* chart) : CStudyPane(chart) {
    labelsEnabled = 1;
}

// Any non-zero value, such as one from a stored layout, becomes 1. The ranges are not fitted again
// here; ToggleCommonScale does that itself afterwards.
void CStudyPaneWnd::SetCommonScale(int32_t common) {
    m_commonScale = common ? 1 : 0;
    m_right->commonScale = m_commonScale;
    m_left->commonScale = m_commonScale;
}

CStudy* CStudyPaneWnd::AddStudy(std::unique_ptr<CStudy> study) {
    if (study) study->valueScale.shown = 1;
    return CStudyPane::AddStudy(std::move(study));
}

// Studies here may read the price study's outputs, which point into the
// series' arrays: fitting and drawing run under the series' lock.
void CStudyPaneWnd::Recalculate(int32_t) {
    const SeriesLock lock(m_chart->GetSeries());
    const CTimeScale* timeScale = m_chart->timeScale;
    if (!timeScale) return;
    // A first visible bar below 0, say -5, is fitted from bar 0; the last one is passed as it
    // stands.
    ComputeRanges(std::max(timeScale->firstVisibleBar, 0), timeScale->lastVisibleBar,
                  m_commonScale != 0, true);
    m_right->RecalcDirtyScales();
    m_left->RecalcDirtyScales();
}

void CStudyPaneWnd::Draw(DeviceContext& dc) {
    const SeriesLock lock(m_chart->GetSeries());
    const int32_t saved = dc.SaveDC();
    const Rect client = GetClientRect();
    dc.SelectFont(m_chart->GetFont());
    dc.SetTextColor(m_chart->colors[kColorRightScaleText]);
    // Until the main series has loaded there is nothing to draw against.
    const bool drawn = m_chart->GetSeries() && m_chart->timeScale;
    const bool gridLaid = FillBackground(dc, client, drawn);
    if (drawn) {
        DrawStudies(dc, client, gridLaid);
        if (showNames) DrawNameLabels(dc);
    }
    dc.RestoreDC(saved);
}

// Last to first, so the first study, the pane's own, lies on top.
void CStudyPaneWnd::DrawStudies(DeviceContext& dc, const Rect& client, bool timeGridLaid) {
    const CTimeScale& timeScale = *m_chart->timeScale;
    int32_t skipGrid = 0;
    for (auto it = m_studies.rbegin(); it != m_studies.rend(); ++it) {
        // The last non-zero answer wins, which is that of the frontmost study giving one; a zero
        // doesn't clear it. If studies 0, 1 and 2 answer 0, 2 and 1, skipGrid goes to 1, then 2,
        // and stays 2.
        if (const int32_t answer = (*it)->DrawBackground(dc, client, ScaleOf(**it), timeScale))
            skipGrid = answer;
    }
    // A time grid already laid with the background is skipped whatever the studies answered; the
    // value grids follow the studies' answer alone.
    timeScale.DrawTimeGrid(dc, &client, timeGridLaid ? 1 : skipGrid);
    m_right->DrawGridAll(dc, &client, skipGrid);
    if (m_chart->leftScaleInUse) m_left->DrawGridAll(dc, &client, skipGrid);
    // A second pass, so that no study's background covers the grids or another study's lines. Each
    // study is drawn over its own tools.
    for (auto it = m_studies.rbegin(); it != m_studies.rend(); ++it) {
        CStudy& study = **it;
        const CPriceScaleWnd& scale = ScaleOf(study);
        study.DrawLineTools(dc, client, scale, timeScale);
        study.Draw(dc, client, scale, timeScale);
    }
}

void CStudyPaneWnd::Save(CTaggedFile& file) const {
    file.BeginGroup();
    SaveStudies(file, 0);
    file.BeginGroup();
    file.WriteDouble(kTagHeight, heightPercentage);
    file.WriteInt(kTagCommonScale, m_commonScale);
    file.WriteInt(kTagShowNames, showNames);
    file.EndGroup();
    file.EndGroup();
}

void CStudyPaneWnd::Load(CTaggedFile& file) {
    // The order must match Save: the studies, then the settings group.
    file.BeginGroup();
    LoadStudies(file);
    LoadSettings(file);
    file.EndGroup();
}

// The chart's layout divides its height by these percentages, so a damaged
// one (not a number, negative, past the whole) is not taken.
void CStudyPaneWnd::LoadSettings(CTaggedFile& file) {
    file.BeginGroup();
    while (const CTaggedItem* item = file.ReadItem()) {
        // A known tag with an item of the wrong type is passed over like an unknown tag, and the
        // pane keeps the value it had.
        const bool isInt = item->GetType() == CTaggedItem::kInt;
        switch (item->GetTag()) {
            case kTagHeight: {
                const double height = item->GetDouble();
                if (item->GetType() == CTaggedItem::kDouble && std::isfinite(height) &&
                    height >= 0 && height <= 100)
                    heightPercentage = height;
                break;
            }
            case kTagCommonScale:
                // Set through the method, so that both scale windows get the loaded value too.
                if (isInt) SetCommonScale(item->GetInt());
                break;
            case kTagShowNames:
                if (isInt) showNames = item->GetInt() ? 1 : 0;
                break;
            default:
                break;
        }
    }
    file.EndGroup();
}
