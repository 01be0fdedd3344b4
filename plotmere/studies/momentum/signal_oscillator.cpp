/*
 * Gives studies with a main line, a signal line and a histogram their shared drawing, scaling and
 * report rows; the values have to be computed by the derived class. The methods use outputs 0 to 2
 * without checking that they exist, so a derived class must have added all three before they run.
 * Its calculation ends with FinishWithStyles, which pairs each output with the style it is drawn
 * in.
 */
#include "plotmere/studies/momentum/signal_oscillator.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "plotmere/charts/plot/plot_bars.h"
#include "plotmere/charts/plot/plot_lines.h"
#include "plotmere/core_ui/chart_data/chart_data.h"
#include "plotmere/studies/base/study_drawing.h"
#include "plotmere/studies/base/study_ranges.h"
#include "plotmere/studies/base/study_report_rows.h"

CSignalOscillator::CSignalOscillator(CStudy* input, CChartData* chart, int32_t id,
                                     std::string rowName, bool withZeroLine)
    : CStudy(input, chart, id), m_rowName(std::move(rowName)), m_withZeroLine(withZeroLine) {}

void CSignalOscillator::SetDefaultLines(platform::ui::COLORREF mainColor, int32_t mainWidth,
                                        platform::ui::COLORREF signalColor) {
    mainStyle.m_penColor = mainColor;
    mainStyle.m_penWidth = mainWidth;
    mainStyle.m_levelSet.AddDefaultSet(3);
    signalStyle.m_penColor = signalColor;
    signalStyle.m_levelSet.AddDefaultSet(3);
}

void CSignalOscillator::ResetCalculation() {
    CStudy::ResetCalculation();
    // These averages belong to the previous run; a restart from bar 0 that kept them would carry
    // old values into the new ones.
    std::fill(std::begin(m_state), std::end(m_state), 0.0);
}

void CSignalOscillator::FinishWithStyles(int32_t count) {
    FinishCalculation(count, {{GetOutput(kMain), &mainStyle},
                              {GetOutput(kSignal), &signalStyle},
                              {GetOutput(kHistogram), &histogramStyle}});
}

void CSignalOscillator::Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
                             const CPriceScaleWnd& scale, const CTimeScale& timeScale) {
    const auto ctx = StudyPlotContext(*this, dc, rect, scale, timeScale);
    if (!ctx || GetOutput(kMain)->GetCount() == 0) return;
    // The zero line is painted first so that the lines and the histogram cover it, and the
    // histogram goes last, over the lines. With both show flags at 0 the lines are still drawn,
    // because DrawsLines ignores showLines when the histogram is off.
    if (m_withZeroLine) DrawZeroLine(*ctx, zeroLineColor);
    if (DrawsLines()) {
        plot::DrawLine(*ctx, *GetOutput(kMain), mainStyle);
        plot::DrawLine(*ctx, *GetOutput(kSignal), signalStyle);
    }
    if (showHistogram) plot::DrawHistogram(*ctx, *GetOutput(kHistogram), histogramStyle);
}

void CSignalOscillator::ComputeValueRange(int32_t firstBar, int32_t lastBar) {
    if (lastBar < 0 || GetLastComputedBar() < firstBar) return;
    const CSeries& main = *GetOutput(kMain);
    // With lastBar 500 and 450 values in output 0, end is 449. With no values it is -1, which is
    // why the labels below are skipped for an empty output.
    const int32_t end = std::min(lastBar, main.GetCount() - 1);
    ClearValueRange(*this);
    // Hidden outputs count towards the range too, whereas the labels below follow what is drawn.
    for (const int32_t i : {kMain, kSignal, kHistogram})
        WidenValueRange(*this, *GetOutput(i), firstBar, end);
    if (!lastValueLabel || main.GetCount() == 0) return;
    ResetValueLabels(*this);
    if (DrawsLines()) {
        AddValueLabel(*this, {&main, mainStyle.m_penColor}, end);
        AddValueLabel(*this, {GetOutput(kSignal), signalStyle.m_penColor}, end);
    }
    if (showHistogram)
        AddValueLabel(*this, {GetOutput(kHistogram), histogramStyle.m_penColor}, end);
}

void CSignalOscillator::AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) {
    if (!ReportsBar(*this, *GetOutput(kMain), bar)) return;
    SetReportRow(chart.reportTable, m_rowName, GetValueFormat(), *GetOutput(kMain), bar, secondBar,
                 mainStyle.m_penColor);
    SetReportRow(chart.reportTable, "Sig", GetValueFormat(), *GetOutput(kSignal), bar, secondBar,
                 signalStyle.m_penColor);
    SetReportRow(chart.reportTable, "Diff", GetValueFormat(), *GetOutput(kHistogram), bar,
                 secondBar, histogramStyle.m_penColor);
}
