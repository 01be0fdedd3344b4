/*
 * Turns an input series into a one-bar rate of change, smooths it twice and plots both smoothed
 * lines, shading the first one against zero. Two calculation paths share one helper: one works
 * directly on the chart's bars, the other on the bars of a separate interval, whose lines go into
 * hidden outputs before being mapped to the visible ones. Drawing, range and report code reads the
 * visible outputs, so it need not know which path ran.
 */
#include "plotmere/studies/quenlor/study_qroc.h"

#include <algorithm>

#include "plotmere/charts/plot/plot_lines.h"
#include "plotmere/charts/plot/plot_shaded.h"
#include "plotmere/core/math/moving_averages.h"
#include "plotmere/core/math/rate_of_change.h"
#include "plotmere/core_ui/chart_data/chart_data.h"
#include "plotmere/dialogs/studies/dlg_prop_qroc.h"
#include "plotmere/studies/base/study_drawing.h"
#include "plotmere/studies/base/study_properties.h"
#include "plotmere/studies/base/study_ranges.h"
#include "plotmere/studies/base/study_record.h"
#include "plotmere/studies/base/study_report_rows.h"

namespace {

// The one-bar rate of change of `input` into `raw`, its average into `line`
// and the line's average into `signal`, all from `start`.
void CalcQROCLines(const CSeriesView& input, CSeries& raw, CSeries& line, CSeries& signal,
                   int32_t start) {
    // Each stage reads what the stage before it wrote, so the order is fixed: raw must be filled
    // from start before line, and line before signal.
    CalcROCSeries(input, raw, start, 1);
    CalcEMASeries(raw, line, start, CStudyQROC::kSmoothing, 0);
    CalcEMASeries(line, signal, start, CStudyQROC::kSmoothing, 0);
}

}  // namespace

CStudyQROC::CStudyQROC(CStudy* input, CChartData* chart, int32_t id)
    : RecordedStudy(input, chart, id) {
    commandId = kCommand;
    signalStyle.m_penWidth = 2;
    signalStyle.m_penColor = 0xFFCC00;
    // Added in the order of the Output enum, whose values index them: QROC is 0 and SSig is 4.
    m_outputs.Add("QROC", kMainOutput);
    m_outputs.Add("Signal", 0);
    m_outputs.Add("RAW", kHiddenOutput);
    m_outputs.Add("SQROC", kHiddenOutput);
    m_outputs.Add("SSig", kHiddenOutput);
}

void CStudyQROC::CalculateBuiltIn() {
    const CSeries* input = BeginCalculation(kSmoothing, 0, 0, kSourceQROC);
    if (!input) return;
    CalcQROCLines(*input, *MutableOutput(kRaw), *MutableOutput(kQROC), *MutableOutput(kSignal),
                  m_lastComputedBar);
    RetitleOutput(kQROC);
    FinishCalculation(input->GetCount(),
                      {{GetOutput(kQROC), &qrocStyle}, {GetOutput(kSignal), &signalStyle}});
}

void CStudyQROC::CalculateFromSources() {
    const CSeries* field = BeginSourceCalculation(kSmoothing, kRaw);
    if (!field) return;
    // RAW is written here in interval bars, while the built-in path writes it in chart bars, so
    // its index has to be read according to the path. The start comes from
    // GetSourceLastComputedBar because it must index the interval's series.
    CalcQROCLines(*field, *MutableOutput(kRaw), *MutableOutput(kSourceQROC),
                  *MutableOutput(kSourceSignal), GetSourceLastComputedBar());
    // The visible outputs can be filled only after both hidden lines are up to date, and the
    // styles below are tied to these mapped outputs rather than to the hidden ones.
    MapIntervalValues(*GetOutput(kSourceQROC), *MutableOutput(kQROC));
    MapIntervalValues(*GetOutput(kSourceSignal), *MutableOutput(kSignal));
    RetitleOutput(kQROC);
    FinishSourceCalculation(field->GetCount(),
                            {{GetOutput(kQROC), &qrocStyle}, {GetOutput(kSignal), &signalStyle}});
}

void CStudyQROC::FormatTitle(std::string& title) const {
    title = "QROC(" + InputOutputName() + ")";
}

void CStudyQROC::Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
                      const CPriceScaleWnd& scale, const CTimeScale& timeScale) {
    const CSeries& qroc = *GetOutput(kQROC);
    const auto ctx = StudyPlotContext(*this, dc, rect, scale, timeScale);
    if (!ctx || qroc.GetCount() == 0) return;
    // Shading goes first so that the two lines stay visible on top of it.
    plot::DrawShaded(*ctx, qroc, aboveColor, belowColor, 0.0, 0.0);
    plot::DrawLine(*ctx, qroc, qrocStyle);
    plot::DrawLine(*ctx, *GetOutput(kSignal), signalStyle);
}

void CStudyQROC::ComputeValueRange(int32_t firstBar, int32_t lastBar) {
    const RangedOutput outputs[] = {{GetOutput(kQROC), qrocStyle.m_penColor},
                                    {GetOutput(kSignal), signalStyle.m_penColor}};
    RangeFormA(*this, outputs, firstBar, std::min(lastBar, m_lastComputedBar));
}

void CStudyQROC::AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) {
    const CSeries& qroc = *GetOutput(kQROC);
    // The extra test drops bars past the last computed one: with m_lastComputedBar 99, bar 100
    // adds no rows.
    if (!ReportsBar(*this, qroc, bar) || bar > m_lastComputedBar) return;
    SetReportRow(chart.reportTable, "QROC", GetValueFormat(), qroc, bar, secondBar,
                 qrocStyle.m_penColor);
    SetReportRow(chart.reportTable, "Signal", GetValueFormat(), *GetOutput(kSignal), bar, secondBar,
                 signalStyle.m_penColor);
}

int32_t CStudyQROC::EditProperties(CStudyInputList& inputs) {
    using S = CStudyQROC;
    using V = QROCValues;
    static const DialogBindings<S, V> bindings{
        param::Same(&S::aboveColor, &V::aboveColor),   param::Same(&S::belowColor, &V::belowColor),
        param::Interval(&S::interval, &V::interval),   param::Style(&S::qrocStyle, &V::qrocLine),
        param::Style(&S::signalStyle, &V::signalLine),
    };
    CDlgPropQROC dialog;
    return EditStudyProperties(*this, inputs, dialog, bindings);
}

const StudyRecord& CStudyQROC::Record() {
    using S = CStudyQROC;
    static const StudyRecord shape{
        StudyRecord::CommonItems::kAll,
        {record::Color(kTagAboveColor, &S::aboveColor),
         record::Color(kTagBelowColor, &S::belowColor), record::Int(kTagInterval, &S::interval)},
        {record::Member(&S::qrocStyle), record::Member(&S::signalStyle), record::ValueScale(),
         record::InputRefWithoutOldIndex(), record::Tools()}};
    return shape;
}
