/*
 * Computes the commodity channel index of an input and draws it as a line with reference levels.
 * The constructor picks which output of the input to read, preferring an average price where there
 * is one. Calculate writes a hidden moving average and the index side by side; drawing, ranging
 * and reporting then use the index alone.
 */
#include "plotmere/studies/oscillators/study_cci.h"

#include "plotmere/charts/plot/plot_lines.h"
#include "plotmere/core/math/commodity_channel.h"
#include "plotmere/core_ui/chart_data/chart_data.h"
#include "plotmere/dialogs/studies/dlg_prop_cci.h"
#include "plotmere/studies/base/oscillator_levels.h"
#include "plotmere/studies/base/study_properties.h"
#include "plotmere/studies/base/study_ranges.h"
#include "plotmere/studies/base/study_record.h"
#include "plotmere/studies/base/study_report_rows.h"

namespace {

// The price study's "AvgHLC", read by a CCI made without an input.
constexpr int32_t kPriceAverage = 5;

int32_t AverageOrMainOutput(const CStudy& input) {
    // Find gives a negative number when no output has this name. Index 0 is a valid match, hence
    // the test for >= 0.
    const int32_t average = input.GetOutputs().Find("AvgHLC");
    return average >= 0 ? average : input.MainOutputIndex();
}

}  // namespace

CStudyCCI::CStudyCCI(CStudy* input, CChartData* chart, int32_t id)
    : RecordedStudy(input, chart, id) {
    commandId = kCommand;
    // Without an input study there are no output names to search, so the fixed index is used
    // instead.
    m_input.outputIndex = input ? AverageOrMainOutput(*input) : kPriceAverage;
    style.m_penColor = 0xFF0000;
    // "MA" is added first, so here the main output is not the one at index 0. kAverage and kCCI
    // rely on this order.
    m_outputs.Add("MA", kHiddenOutput);
    m_outputs.Add("CCI", kMainOutput);
}

void CStudyCCI::Calculate() {
    const CSeries* input = BeginCalculation(length);
    if (!input) return;
    // The average is passed as an output of its own, so its earlier values remain available when
    // the next run resumes at m_lastComputedBar.
    CalcCCISeries(*input, *MutableOutput(kAverage), *MutableOutput(kCCI), m_lastComputedBar,
                  length);
    FinishCalculation(input->GetCount(), {{GetOutput(kCCI), &style}});
}

void CStudyCCI::Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
                     const CPriceScaleWnd& scale, const CTimeScale& timeScale) {
    const CSeries& cci = *GetOutput(kCCI);
    const auto ctx = StudyPlotContext(*this, dc, rect, scale, timeScale);
    // Covers both a missing drawing context and a study that has not yet had enough input to
    // compute.
    if (!ctx || cci.GetCount() == 0) return;
    DrawLevelDisplay(*ctx, levels, {&cci});
    plot::DrawLine(*ctx, cci, style);
}

void CStudyCCI::ComputeValueRange(int32_t firstBar, int32_t lastBar) {
    // Only the index is ranged. "MA" holds values on the input's own scale, which could flatten
    // the index line if they counted.
    const RangedOutput outputs[] = {{GetOutput(kCCI), style.m_penColor}};
    RangeOfOutputs(*this, outputs, firstBar, lastBar);
}

void CStudyCCI::AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) {
    const CSeries& cci = *GetOutput(kCCI);
    // No row is set when the bar is not one to report for this series.
    if (!ReportsBar(*this, cci, bar)) return;
    SetReportRow(chart.reportTable, "CCI", GetValueFormat(), cci, bar, secondBar, style.m_penColor);
}

void CStudyCCI::GetTitle(std::string& title) const {
    title = "CCI(" + InputOutputName() + "," + std::to_string(length) + ")";
}

int32_t CStudyCCI::EditProperties(CStudyInputList& inputs) {
    using S = CStudyCCI;
    using V = CCIValues;
    // Ties each member to its dialog field, with the levels handled as one group.
    static const DialogBindings<S, V> bindings{
        param::Same(&S::length, &V::length),
        param::Levels(&S::levels, &V::bands),
        param::Style(&S::style, &V::line),
    };
    CDlgPropCCI dialog;
    return EditStudyProperties(*this, inputs, dialog, bindings);
}

const StudyRecord& CStudyCCI::Record() {
    using S = CStudyCCI;
    static const StudyRecord shape{
        StudyRecord::CommonItems::kAll,
        JoinItems({{oscillator_levels::ModeItem<S>(), record::Length(kTagLength, &S::length)},
                   oscillator_levels::ValueItems<S>()}),
        {record::Member(&S::style), record::ValueScale(), record::Tools(),
         record::InputRefWithoutOldIndex()}};
    return shape;
}
