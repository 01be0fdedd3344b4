/*
 * Calculates two smoothed CCI lines on the chart's bars or on an interval's and plots them around
 * zero. On the chart's bars the lines go straight into the plotted outputs; on an interval they
 * are written to outputs of their own and then mapped across. Drawing, scaling and reporting read
 * the plotted pair alone, so they work the same after either path. Each path opens with its Begin
 * call, which may refuse, and closes with the matching Finish call.
 */
#include "plotmere/studies/crossover/study_qc.h"

#include "plotmere/charts/plot/plot_lines.h"
#include "plotmere/core_ui/chart_data/chart_data.h"
#include "plotmere/dialogs/studies/dlg_prop_qc.h"
#include "plotmere/studies/base/study_drawing.h"
#include "plotmere/studies/base/study_properties.h"
#include "plotmere/studies/base/study_ranges.h"
#include "plotmere/studies/base/study_record.h"
#include "plotmere/studies/base/study_report_rows.h"
#include "plotmere/studies/crossover/crossover_lines.h"

CStudyQC::CStudyQC(CStudy* input, CChartData* chart, int32_t id) : RecordedStudy(input, chart, id) {
    commandId = kCommand;
    firstStyle.m_penColor = 0xFF00FF;
    secondStyle.m_penStyle = 2;
    secondStyle.m_penColor = 0x0000FF;
    // Added in the order of the Output enumeration, whose values serve as the indexes everywhere
    // else. A new output needs its place in both.
    m_outputs.Add("QC1", kMainOutput);
    m_outputs.Add("QC2", 0);
    m_outputs.Add("MA", kHiddenOutput);
    m_outputs.Add("CCI", kHiddenOutput);
    m_outputs.Add("SQC1", kHiddenOutput);
    m_outputs.Add("SQC2", kHiddenOutput);
}

void CStudyQC::CalculateBuiltIn() {
    // kLinesBars is 40 + 40 = 80. On a null result the outputs are left alone and
    // FinishCalculation is not reached.
    const CSeries* close = BeginCalculation(crossover::kLinesBars, kPriceOutputs, 0, kSourceQC1);
    if (!close) return;
    // The plotted outputs are the working outputs here, so nothing is left to map.
    // m_lastComputedBar is read before FinishCalculation, while it still stands where the last run
    // ended.
    crossover::CalcCrossoverLines(*InputOutput(kHighOutput), *InputOutput(kLowOutput), *close,
                                  {*MutableOutput(kAverage), *MutableOutput(kCCI),
                                   *MutableOutput(kQC1), *MutableOutput(kQC2)},
                                  m_lastComputedBar);
    FinishCalculation(close->GetCount(),
                      {{GetOutput(kQC1), &firstStyle}, {GetOutput(kQC2), &secondStyle}});
}

void CStudyQC::CalculateFromSources() {
    const CSeries* high = nullptr;
    const CSeries* low = nullptr;
    // Asked before the calculation begins, so a source without a high or low starts nothing, and
    // the two pointers are dereferenced only once they are set.
    if (!SourceHighLow(high, low)) return;
    // kAverage is the first of the outputs that hold interval bars on this path; kQC1 and kQC2
    // before it stay on the chart's bars.
    const CSeries* close = BeginSourceCalculation(crossover::kLinesBars, kAverage);
    if (!close) return;
    // The start is counted in the source's bars. m_lastComputedBar would be an index into the
    // wrong series here.
    crossover::CalcCrossoverLines(*high, *low, *close,
                                  {*MutableOutput(kAverage), *MutableOutput(kCCI),
                                   *MutableOutput(kSourceQC1), *MutableOutput(kSourceQC2)},
                                  GetSourceLastComputedBar());
    // Follows the calculation, as it reads the finished interval lines, and precedes the finish,
    // which is handed the mapped outputs.
    MapIntervalValues(*GetOutput(kSourceQC1), *MutableOutput(kQC1));
    MapIntervalValues(*GetOutput(kSourceQC2), *MutableOutput(kQC2));
    FinishSourceCalculation(close->GetCount(),
                            {{GetOutput(kQC1), &firstStyle}, {GetOutput(kQC2), &secondStyle}});
}

void CStudyQC::FormatTitle(std::string& title) const {
    title = "QC";
}

void CStudyQC::Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
                    const CPriceScaleWnd& scale, const CTimeScale& timeScale) {
    const auto ctx = StudyPlotContext(*this, dc, rect, scale, timeScale);
    if (!ctx || m_lastComputedBar == 0) return;
    // Drawn first so that both lines lie over it.
    DrawZeroLine(*ctx, zeroLineColor);
    plot::DrawLine(*ctx, *GetOutput(kQC1), firstStyle);
    plot::DrawLine(*ctx, *GetOutput(kQC2), secondStyle);
}

void CStudyQC::ComputeValueRange(int32_t firstBar, int32_t lastBar) {
    const RangedOutput outputs[] = {{GetOutput(kQC1), firstStyle.m_penColor},
                                    {GetOutput(kQC2), secondStyle.m_penColor}};
    RangeOfOutputs(*this, outputs, firstBar, lastBar);
}

void CStudyQC::AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) {
    const CSeries& first = *GetOutput(kQC1);
    // QC1 decides for both rows, which is enough because the two lines are calculated over the
    // same bars.
    if (!ReportsBar(*this, first, bar)) return;
    SetReportRow(chart.reportTable, "QC1", GetValueFormat(), first, bar, secondBar,
                 firstStyle.m_penColor);
    SetReportRow(chart.reportTable, "QC2", GetValueFormat(), *GetOutput(kQC2), bar, secondBar,
                 secondStyle.m_penColor);
}

int32_t CStudyQC::EditProperties(CStudyInputList& inputs) {
    using S = CStudyQC;
    using V = QCValues;
    // Shared by all studies of this type: it names members and holds no values.
    static const DialogBindings<S, V> bindings{
        param::Same(&S::zeroLineColor, &V::zeroLineColor),
        param::Interval(&S::interval, &V::interval),
        param::Style(&S::firstStyle, &V::firstLine),
        param::Style(&S::secondStyle, &V::secondLine),
    };
    CDlgPropQC dialog;
    return EditStudyProperties(*this, inputs, dialog, bindings);
}

const StudyRecord& CStudyQC::Record() {
    using S = CStudyQC;
    // The averages' lengths are constants, so they have no item here; the interval is the one
    // saved setting that changes the calculated values.
    static const StudyRecord shape{StudyRecord::CommonItems::kAll,
                                   {record::Color(kTagZeroLineColor, &S::zeroLineColor),
                                    record::Int(kTagInterval, &S::interval)},
                                   {record::Member(&S::firstStyle), record::Member(&S::secondStyle),
                                    record::ValueScale(), record::Tools()}};
    return shape;
}
