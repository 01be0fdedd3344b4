/*
 * Shows one output as an oscillator on a fixed scale, with its reference levels drawn first so
 * that the line lies over them.
 */
#include "plotmere/studies/base/bounded_line_study.h"

#include <algorithm>

#include "plotmere/charts/plot/plot_lines.h"
#include "plotmere/core_ui/chart_data/chart_data.h"
#include "plotmere/studies/base/study_ranges.h"
#include "plotmere/studies/base/study_report_rows.h"

void CBoundedLineStudy::Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
                             const CPriceScaleWnd& scale, const CTimeScale& timeScale) {
    // Dereferenced before any check, so the subclass must have registered this output before the
    // first draw.
    const CSeries& line = *GetOutput(m_line);
    const auto ctx = StudyPlotContext(*this, dc, rect, scale, timeScale);
    if (!ctx || line.GetCount() == 0) return;
    DrawLevelDisplay(*ctx, levels, {&line});
    plot::DrawLine(*ctx, line, style);
}

void CBoundedLineStudy::ComputeValueRange(int32_t, int32_t lastBar) {
    // Set before the early return, so the pane keeps its scale even when the line is empty or
    // unlabelled.
    SetFixedRange(*this, 100.0, 0.0);
    const CSeries& line = *GetOutput(m_line);
    if (!lastValueLabel || line.GetCount() == 0 || lastBar < 0) return;
    ResetValueLabels(*this);
    // The view may reach past the data: with lastBar 120 and 100 values, bar 99 is labelled.
    AddValueLabel(*this, {&line, style.m_penColor}, std::min(lastBar, line.GetCount() - 1));
}

void CBoundedLineStudy::AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) {
    const CSeries& line = *GetOutput(m_line);
    if (!ReportsBar(*this, line, bar)) return;
    SetReportRow(chart.reportTable, m_row, GetValueFormat(), line, bar, secondBar,
                 style.m_penColor);
}
