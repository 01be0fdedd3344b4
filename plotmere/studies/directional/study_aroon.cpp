/*
 * Computes two lines from 0 to 100 that tell how recently the highest high and the lowest low of
 * the last bars occurred. Calculate fills both outputs through CalcAroonSeries, going on from the
 * last computed bar, and the drawing, label and report methods then read them. Because the lines
 * have fixed bounds, the scale is set without looking at the data. The reference levels sit in one
 * LevelDisplay value, which is drawn, edited and recorded along with the line styles.
 */
#include "plotmere/studies/directional/study_aroon.h"

#include <algorithm>

#include "plotmere/charts/plot/plot_lines.h"
#include "plotmere/core/math/aroon.h"
#include "plotmere/core_ui/chart_data/chart_data.h"
#include "plotmere/dialogs/studies/dlg_prop_aroon.h"
#include "plotmere/studies/base/oscillator_levels.h"
#include "plotmere/studies/base/study_properties.h"
#include "plotmere/studies/base/study_ranges.h"
#include "plotmere/studies/base/study_record.h"
#include "plotmere/studies/base/study_report_rows.h"

CStudyAroon::CStudyAroon(CStudy* input, CChartData* chart, int32_t id)
    : RecordedStudy(input, chart, id) {
    commandId = kCommand;
    highStyle.m_penWidth = 3;
    highStyle.m_penColor = 0x00FF00;
    lowStyle.m_penWidth = 3;
    lowStyle.m_penColor = 0x0000FF;
    // The order of these calls matches the Output enum, by which the other methods fetch the
    // series.
    m_outputs.Add("AroonHigh", kMainOutput);
    m_outputs.Add("AroonLow", 0);
}

void CStudyAroon::Calculate() {
    // The close takes no part in the Aroon values. It shows that the inputs are ready and gives
    // the bar count for FinishCalculation.
    const CSeries* close = BeginCalculation(period, kPriceOutputs);
    if (!close) return;
    CalcAroonSeries(*InputOutput(kHighOutput), *InputOutput(kLowOutput), *MutableOutput(kHigh),
                    *MutableOutput(kLow), m_lastComputedBar, period);
    FinishCalculation(close->GetCount(),
                      {{GetOutput(kHigh), &highStyle}, {GetOutput(kLow), &lowStyle}});
}

void CStudyAroon::Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
                       const CPriceScaleWnd& scale, const CTimeScale& timeScale) {
    const auto ctx = StudyPlotContext(*this, dc, rect, scale, timeScale);
    if (!ctx || GetOutput(kHigh)->GetCount() == 0) return;
    // The levels and their shading go first, so that both lines are painted over them and stay
    // visible.
    DrawLevelDisplay(*ctx, levels, {GetOutput(kHigh), GetOutput(kLow)});
    plot::DrawLine(*ctx, *GetOutput(kHigh), highStyle);
    plot::DrawLine(*ctx, *GetOutput(kLow), lowStyle);
}

// The first bar is left unnamed because the range does not depend on the visible bars.
void CStudyAroon::ComputeValueRange(int32_t, int32_t lastBar) {
    SetFixedRange(*this, 100.0, 0.0);
    if (!lastValueLabel || GetLastComputedBar() <= 0 || lastBar < 0) return;
    ResetValueLabels(*this);
    // Labels go to the earlier of the two bars: with bar 80 the last computed and bar 95 the last
    // visible, they show the values at bar 80. With 200 computed they show those at bar 95.
    const int32_t bar = std::min(GetLastComputedBar(), lastBar);
    AddValueLabel(*this, {GetOutput(kHigh), highStyle.m_penColor}, bar);
    AddValueLabel(*this, {GetOutput(kLow), lowStyle.m_penColor}, bar);
}

void CStudyAroon::AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) {
    // The high line decides for both rows, so they appear together or not at all.
    if (!ReportsBar(*this, *GetOutput(kHigh), bar)) return;
    SetReportRow(chart.reportTable, "AroonHigh", GetValueFormat(), *GetOutput(kHigh), bar,
                 secondBar, highStyle.m_penColor);
    SetReportRow(chart.reportTable, "AroonLow", GetValueFormat(), *GetOutput(kLow), bar, secondBar,
                 lowStyle.m_penColor);
}

void CStudyAroon::GetTitle(std::string& title) const {
    title = "Aroon(" + std::to_string(period) + ")";
}

int32_t CStudyAroon::EditProperties(CStudyInputList& inputs) {
    using S = CStudyAroon;
    using V = AroonValues;
    // The whole LevelDisplay is bound as one entry, while the record lists its mode and its values
    // as separate items.
    static const DialogBindings<S, V> bindings{
        param::Same(&S::period, &V::period),
        param::Levels(&S::levels, &V::bands),
        param::Style(&S::highStyle, &V::highLine),
        param::Style(&S::lowStyle, &V::lowLine),
    };
    CDlgPropAroon dialog;
    return EditStudyProperties(*this, inputs, dialog, bindings);
}

const StudyRecord& CStudyAroon::Record() {
    using S = CStudyAroon;
    static const StudyRecord shape{
        StudyRecord::CommonItems::kAll,
        JoinItems({{oscillator_levels::ModeItem<S>(), record::Length(kTagPeriod, &S::period)},
                   oscillator_levels::ValueItems<S>()}),
        {record::Member(&S::highStyle), record::Member(&S::lowStyle), record::ValueScale(),
         record::Tools()}};
    return shape;
}
