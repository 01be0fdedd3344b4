/*
 * Shows the price study's volume as a study of its own, without copying the values. Calculate
 * replaces output 0 with the input's series, and drawing, range and report all read that output.
 * Because the buffer belongs to the chart's series, the output is taken again at each calculation
 * and emptied on a reset. The display kind chooses between histogram and line, and both Draw and
 * ComputeValueRange must branch on it alike so that the scale fits what is drawn.
 */
#include "plotmere/studies/price/study_volume.h"

#include "plotmere/charts/plot/plot_bars.h"
#include "plotmere/charts/plot/plot_lines.h"
#include "plotmere/core_ui/chart_data/chart_data.h"
#include "plotmere/dialogs/studies/dlg_prop_volume.h"
#include "plotmere/studies/base/study_drawing.h"
#include "plotmere/studies/base/study_properties.h"
#include "plotmere/studies/base/study_ranges.h"
#include "plotmere/studies/base/study_record.h"
#include "plotmere/studies/base/study_report_rows.h"

namespace {

// The price study's "Volume".
constexpr int32_t kPriceVolume = 4;

}  // namespace

CStudyVolume::CStudyVolume(CStudy* input, CChartData* chart, int32_t id)
    : RecordedStudy(input, chart, id) {
    commandId = kCommand;
    // Selects output 4 of the input study. Calculate resolves it on each run.
    m_input.outputIndex = kPriceVolume;
    m_outputs.Add("Volume", kMainOutput);
}

void CStudyVolume::Calculate() {
    const CSeries* volume = InputOutput(m_input.outputIndex);
    if (!volume || volume->GetCount() < 1) return;
    // Replaced each time, since a growing series may have moved its buffer since the last
    // calculation.
    m_outputs.ReplaceAt(0, *volume);
    CSeries* output = MutableOutput(0);
    // The replacement brings the input's flags with it, and there the close is the main output,
    // not the volume. The bit is therefore added back while the others stay.
    output->SetFlags(output->GetFlags() | kMainOutput);
    FinishCalculation(output->GetCount(), {{output, &style}});
}

void CStudyVolume::EmptyOutput() {
    // A fresh series borrows nothing, but it also lacks the constructor's flag, which the next
    // line restores.
    m_outputs.ReplaceAt(0, CSeries("Volume"));
    MutableOutput(0)->SetFlags(kMainOutput);
}

void CStudyVolume::ResetCalculation() {
    CStudy::ResetCalculation();
    EmptyOutput();
}

void CStudyVolume::Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
                        const CPriceScaleWnd& scale, const CTimeScale& timeScale) {
    const CSeries& output = *GetOutput(0);
    const auto ctx = StudyPlotContext(*this, dc, rect, scale, timeScale);
    if (!ctx || output.GetCount() == 0) return;
    if (displayKind == kHistogram) {
        plot::DrawHistogram(*ctx, output, style);
    } else {
        plot::DrawLine(*ctx, output, style);
    }
}

void CStudyVolume::ComputeValueRange(int32_t firstBar, int32_t lastBar) {
    const RangedOutput output{GetOutput(0), style.m_penColor};
    if (displayKind == kHistogram) {
        // Histogram bars grow from zero, so zero has to be in range. A line is fitted to its own
        // values instead.
        RangeFromZero(*this, output, firstBar, lastBar);
    } else {
        const RangedOutput outputs[] = {output};
        RangeOfOutputs(*this, outputs, firstBar, lastBar);
    }
}

void CStudyVolume::AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) {
    const CSeries& output = *GetOutput(0);
    if (!ReportsBar(*this, output, bar)) return;
    SetReportRow(chart.reportTable, "Vol", GetValueFormat(), output, bar, secondBar,
                 style.m_penColor);
}

int32_t CStudyVolume::EditProperties(CStudyInputList& inputs) {
    using S = CStudyVolume;
    using V = VolumeValues;
    // The table holds member pointers and no study, so one static copy serves every instance. Any
    // display kind other than 1 reaches the dialog as 0 and is written back as 0, a line.
    static const DialogBindings<S, V> bindings{
        param::Custom<S, V>(
            [](const S& s, V& v) { v.display = s.displayKind == kHistogram ? 1 : 0; },
            [](S& s, const V& v) { s.displayKind = v.display == 1 ? kHistogram : 0; }),
        param::Style(&S::style, &V::line),
    };
    CDlgPropVolume dialog;
    return EditStudyProperties(*this, inputs, dialog, bindings);
}

const StudyRecord& CStudyVolume::Record() {
    using S = CStudyVolume;
    static const StudyRecord shape{
        StudyRecord::CommonItems::kAll,
        {record::Int(kTagDisplayKind, &S::displayKind)},
        {record::Member(&S::style), record::ValueScale(), record::Tools()}};
    return shape;
}
