/*
 * Draws, ranges and reports a study through its main output, with `style` giving the colour
 * throughout. Draw shows the plain line, while derived classes can ask DrawMainOutput for a
 * histogram and use the range and row helpers for their own overrides.
 */
#include "plotmere/studies/base/line_study.h"

#include "plotmere/charts/plot/plot_bars.h"
#include "plotmere/charts/plot/plot_lines.h"
#include "plotmere/core_ui/chart_data/chart_data.h"
#include "plotmere/studies/base/study_drawing.h"
#include "plotmere/studies/base/study_ranges.h"
#include "plotmere/studies/base/study_report_rows.h"

void CLineStudy::Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
                      const CPriceScaleWnd& scale, const CTimeScale& timeScale) {
    DrawMainOutput(dc, rect, scale, timeScale, false);
}

void CLineStudy::DrawMainOutput(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
                                const CPriceScaleWnd& scale, const CTimeScale& timeScale,
                                bool histogram) {
    // MainOutputIndex falls back to 0 when no output carries the main flag, so the study must have
    // at least one output by the time it is drawn.
    const CSeries& output = *GetOutput(MainOutputIndex());
    const auto ctx = StudyPlotContext(*this, dc, rect, scale, timeScale);
    if (!ctx || output.GetCount() == 0) return;
    if (histogram) {
        plot::DrawHistogram(*ctx, output, style);
    } else {
        plot::DrawLine(*ctx, output, style);
    }
}

void CLineStudy::MainRangeFormA(int32_t firstBar, int32_t lastBar) {
    // Form A takes a list of outputs, hence the array of one; form B takes a single output.
    const RangedOutput main[] = {{GetOutput(MainOutputIndex()), style.m_penColor}};
    RangeFormA(*this, main, firstBar, lastBar);
}

void CLineStudy::MainRangeFormB(int32_t firstBar, int32_t lastBar) {
    RangeFormB(*this, {GetOutput(MainOutputIndex()), style.m_penColor}, firstBar, lastBar);
}

void CLineStudy::AddMainRow(std::string_view name, int32_t bar, int32_t secondBar,
                            CChartData& chart) {
    const CSeries& output = *GetOutput(MainOutputIndex());
    // Without an input, or for a bar the study does not report, no row is written to the table.
    if (!GetInputStudy() || !ReportsBar(*this, output, bar)) return;
    SetReportRow(chart.reportTable, name, GetValueFormat(), output, bar, secondBar,
                 style.m_penColor);
}
