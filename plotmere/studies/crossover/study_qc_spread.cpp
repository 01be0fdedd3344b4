/*
 * Plots the difference between the two crossover lines together with a smoothed signal of that
 * difference. Both calculation paths meet in CalculateSpread, which keeps the crossover lines in
 * hidden working outputs and writes the two results wherever the caller points it. On the chart's
 * bars that is the plotted pair; on an interval it is a separate pair that is mapped onto the
 * plotted one afterwards. Drawing, scaling and reporting read the plotted pair only.
 */
#include "plotmere/studies/crossover/study_qc_spread.h"

#include "plotmere/charts/plot/plot_lines.h"
#include "plotmere/core/math/moving_averages.h"
#include "plotmere/core/math/series_transforms.h"
#include "plotmere/core_ui/chart_data/chart_data.h"
#include "plotmere/dialogs/studies/dlg_prop_qc_spread.h"
#include "plotmere/studies/base/oscillator_levels.h"
#include "plotmere/studies/base/study_properties.h"
#include "plotmere/studies/base/study_ranges.h"
#include "plotmere/studies/base/study_record.h"
#include "plotmere/studies/base/study_report_rows.h"
#include "plotmere/studies/crossover/crossover_lines.h"

namespace {

// 80 bars for the crossover lines and 10 more for the signal's average over their spread, 90 in
// all.
constexpr int32_t kMinimumBars = crossover::kLinesBars + CStudyQCSpread::kSignalLength;

}  // namespace

CStudyQCSpread::CStudyQCSpread(CStudy* input, CChartData* chart, int32_t id)
    : RecordedStudy(input, chart, id) {
    commandId = kCommand;
    spreadStyle.m_penColor = 0x000000;
    spreadStyle.m_levelSet.AddDefaultSet(3);
    signalStyle.m_penWidth = 3;
    signalStyle.m_penColor = 0xFF0000;
    // The order is that of the Output enumeration, whose values index these outputs, with the
    // plotted pair first and the working outputs behind it.
    m_outputs.Add("Spread", kMainOutput);
    m_outputs.Add("Signal", 0);
    m_outputs.Add("QC1", kHiddenOutput);
    m_outputs.Add("QC2", kHiddenOutput);
    m_outputs.Add("MA", kHiddenOutput);
    m_outputs.Add("CCI", kHiddenOutput);
    m_outputs.Add("SSpread", kHiddenOutput);
    m_outputs.Add("SSignal", kHiddenOutput);
}

// The spread and signal passed in have to be on the same bars as high, low and close, and `start`
// has to count those bars too. The four working outputs are the same for both paths, so they hold
// chart bars or interval bars depending on which one ran.
void CStudyQCSpread::CalculateSpread(const CSeriesView& high, const CSeriesView& low,
                                     const CSeriesView& close, CSeries& spread, CSeries& signal,
                                     int32_t start) {
    CSeries& first = *MutableOutput(kQC1);
    CSeries& second = *MutableOutput(kQC2);
    crossover::CalcCrossoverLines(
        high, low, close, {*MutableOutput(kAverage), *MutableOutput(kCCI), first, second}, start);
    // Needs both lines from `start` on, and the signal needs the spread, so the three steps cannot
    // change places. The spread is zero where the two lines meet, which is what the zero line in
    // the pane makes visible.
    SubtractSeries(first, second, spread, start);
    CalcEMASeries(spread, signal, start, kSignalLength, 0);
}

void CStudyQCSpread::CalculateBuiltIn() {
    // On a null result nothing is calculated and the finish is skipped, so the outputs stay as
    // BeginCalculation left them.
    const CSeries* close = BeginCalculation(kMinimumBars, kPriceOutputs, 0, kSourceSpread);
    if (!close) return;
    CalculateSpread(*InputOutput(kHighOutput), *InputOutput(kLowOutput), *close,
                    *MutableOutput(kSpread), *MutableOutput(kSignal), m_lastComputedBar);
    FinishCalculation(close->GetCount(),
                      {{GetOutput(kSpread), &spreadStyle}, {GetOutput(kSignal), &signalStyle}});
}

void CStudyQCSpread::CalculateFromSources() {
    const CSeries* high = nullptr;
    const CSeries* low = nullptr;
    // Has to succeed before high and low are dereferenced below, and comes before anything is
    // begun.
    if (!SourceHighLow(high, low)) return;
    // The outputs from kQC1 to the end of the enumeration hold interval bars on this path; only
    // kSpread and kSignal before them are on the chart's bars.
    const CSeries* close = BeginSourceCalculation(kMinimumBars, kQC1);
    if (!close) return;
    CalculateSpread(*high, *low, *close, *MutableOutput(kSourceSpread),
                    *MutableOutput(kSourceSignal), GetSourceLastComputedBar());
    MapIntervalValues(*GetOutput(kSourceSpread), *MutableOutput(kSpread));
    // The signal is averaged on the interval's bars and then mapped. Averaging the mapped spread
    // instead would span 10 of the chart's bars, not 10 of the interval's, and give another line.
    MapIntervalValues(*GetOutput(kSourceSignal), *MutableOutput(kSignal));
    FinishSourceCalculation(close->GetCount(), {{GetOutput(kSpread), &spreadStyle},
                                                {GetOutput(kSignal), &signalStyle}});
}

void CStudyQCSpread::FormatTitle(std::string& title) const {
    title = "QC Spread";
}

void CStudyQCSpread::Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
                          const CPriceScaleWnd& scale, const CTimeScale& timeScale) {
    const auto ctx = StudyPlotContext(*this, dc, rect, scale, timeScale);
    if (!ctx || m_lastComputedBar == 0) return;
    const CSeries& spread = *GetOutput(kSpread);
    // From back to front: the zero line, the levels with their shading, then the spread and the
    // signal, so that the shading does not cover the lines.
    DrawZeroLine(*ctx, zeroLineColor);
    DrawLevelDisplay(*ctx, levels, {&spread});
    plot::DrawLine(*ctx, spread, spreadStyle);
    plot::DrawLine(*ctx, *GetOutput(kSignal), signalStyle);
}

void CStudyQCSpread::ComputeValueRange(int32_t firstBar, int32_t lastBar) {
    // Just the two lines are handed over; the levels and the zero line are not among the values
    // the scale is fitted to.
    const RangedOutput outputs[] = {{GetOutput(kSpread), spreadStyle.m_penColor},
                                    {GetOutput(kSignal), signalStyle.m_penColor}};
    RangeOfOutputs(*this, outputs, firstBar, lastBar);
}

void CStudyQCSpread::AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) {
    const CSeries& spread = *GetOutput(kSpread);
    // One test on the spread serves both rows, as the signal is calculated over the same bars.
    if (!ReportsBar(*this, spread, bar)) return;
    SetReportRow(chart.reportTable, "QC Spread", GetValueFormat(), spread, bar, secondBar,
                 spreadStyle.m_penColor);
    SetReportRow(chart.reportTable, "Signal", GetValueFormat(), *GetOutput(kSignal), bar, secondBar,
                 signalStyle.m_penColor);
}

int32_t CStudyQCSpread::EditProperties(CStudyInputList& inputs) {
    using S = CStudyQCSpread;
    using V = QCSpreadValues;
    // Holds member pointers only, so one table serves every study of this type.
    static const DialogBindings<S, V> bindings{
        param::Levels(&S::levels, &V::bands),
        param::Same(&S::zeroLineColor, &V::zeroLineColor),
        param::Interval(&S::interval, &V::interval),
        param::Style(&S::spreadStyle, &V::spreadLine),
        param::Style(&S::signalStyle, &V::signalLine),
    };
    CDlgPropQCSpread dialog;
    return EditStudyProperties(*this, inputs, dialog, bindings);
}

const StudyRecord& CStudyQCSpread::Record() {
    using S = CStudyQCSpread;
    static const StudyRecord shape{
        StudyRecord::CommonItems::kAll,
        JoinItems({{oscillator_levels::ModeItem<S>()},
                   oscillator_levels::ValueItems<S>(),
                   {record::Color(kTagZeroLineColor, &S::zeroLineColor),
                    record::Int(kTagInterval, &S::interval)}}),
        {record::Member(&S::spreadStyle), record::Member(&S::signalStyle), record::ValueScale(),
         record::Tools()}};
    return shape;
}
