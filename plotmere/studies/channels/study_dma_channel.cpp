/*
 * Averages the high and low sides of an input into two shifted lines and fills the channel between
 * them. Calculation takes one of two paths: straight from the input study, or on an interval's own
 * bars into the hidden raw outputs, which are then mapped onto the two visible lines. Drawing, the
 * value range, the labels and the report rows read just the visible pair, so they work the same
 * after either path. The edit dialog and the saved record reach the settings through tables of
 * member pointers.
 */
#include "plotmere/studies/channels/study_dma_channel.h"

#include <algorithm>

#include "plotmere/charts/plot/filled_channel.h"
#include "plotmere/charts/plot/plot_lines.h"
#include "plotmere/core/math/moving_averages.h"
#include "plotmere/core_ui/chart_data/chart_data.h"
#include "plotmere/dialogs/studies/dlg_prop_dma_channel.h"
#include "plotmere/studies/base/study_drawing.h"
#include "plotmere/studies/base/study_properties.h"
#include "plotmere/studies/base/study_ranges.h"
#include "plotmere/studies/base/study_record.h"
#include "plotmere/studies/base/study_report_rows.h"
#include "plotmere/studies/sources/script_source.h"

CStudyDMAChannel::CStudyDMAChannel(CStudy* input, CChartData* chart, int32_t id)
    : RecordedStudy(input, chart, id) {
    commandId = kCommand;
    overlay = 1;
    highStyle.m_penColor = 0x00FF00;
    lowStyle.m_penColor = 0x0000FF;
    // Added in the order of enum Output, because GetOutput and MutableOutput take those values as
    // indexes. The hidden flag also keeps the raw pair out of CStudy::ValueAtPoint, which reads by
    // chart bar while these hold interval bars.
    m_outputs.Add("DMAHigh", kMainOutput);
    m_outputs.Add("DMALow", 0);
    m_outputs.Add("RawHigh", kHiddenOutput);
    m_outputs.Add("RawLow", kHiddenOutput);
}

void CStudyDMAChannel::CalculateBuiltIn() {
    const CSeries* input = BeginCalculation(MinimumBars(), 0, offset, kRawHigh);
    if (!input) return;
    // On an input without sides (an RSI) both lines average the same output.
    const CSeries* high = GetInputStudy()->FindOutputByFlags(kHighField);
    const CSeries* low = GetInputStudy()->FindOutputByFlags(kLowField);
    // With length 6 and offset 4, the average of input bars 5 to 10 lands at output bar 14.
    CalcSMASeries(high ? *high : *input, *MutableOutput(kHigh), m_lastComputedBar, length, offset);
    CalcSMASeries(low ? *low : *input, *MutableOutput(kLow), m_lastComputedBar, length, offset);
    Retitle();
    FinishCalculation(input->GetCount(),
                      {{GetOutput(kHigh), &highStyle}, {GetOutput(kLow), &lowStyle}});
}

void CStudyDMAChannel::CalculateFromSources() {
    const CSeries* field = BeginSourceCalculation(MinimumBars(), kRawHigh);
    if (!field) return;
    // The field returned above is a single series, while the channel needs two sides, so both are
    // looked up in the source itself; a side it lacks falls back to that field.
    const CScriptSource& source = *GetScriptSources().back();
    const CSeries* high = source.FindSeriesByFlags(CScriptSource::kHighField);
    const CSeries* low = source.FindSeriesByFlags(CScriptSource::kLowField);
    // With 50 interval bars and an offset of 4, each raw output needs room for 54 values.
    CSeries& rawHigh = *MutableOutput(kRawHigh);
    CSeries& rawLow = *MutableOutput(kRawLow);
    // The averages run `offset` bars past the interval's last bar.
    rawHigh.Reserve(field->GetCount() + offset, kSpareSlots);
    rawLow.Reserve(field->GetCount() + offset, kSpareSlots);
    // Counted in the interval's bars, unlike m_lastComputedBar, from which the built-in path
    // resumes.
    const int32_t start = GetSourceLastComputedBar();
    CalcSMASeries(high ? *high : *field, rawHigh, start, length, offset);
    CalcSMASeries(low ? *low : *field, rawLow, start, length, offset);
    // Mapping comes after both averages, since it reads the raw values they have just written.
    MapIntervalValues(rawHigh, *MutableOutput(kHigh));
    MapIntervalValues(rawLow, *MutableOutput(kLow));
    Retitle();
    FinishSourceCalculation(field->GetCount(),
                            {{GetOutput(kHigh), &highStyle}, {GetOutput(kLow), &lowStyle}});
}

// Both calculation paths call this, so the titles take up an edited length or offset at the next
// calculation. The defaults give "DMAHigh(6,4)" and "DMALow(6,4)".
void CStudyDMAChannel::Retitle() {
    const std::string parameters =
        "(" + std::to_string(length) + "," + std::to_string(offset) + ")";
    RetitleOutput(kHigh, "DMAHigh" + parameters);
    RetitleOutput(kLow, "DMALow" + parameters);
}

void CStudyDMAChannel::FormatTitle(std::string& title) const {
    title = "DMAChnl(" + std::to_string(length) + "," + std::to_string(offset) + ")";
}

int32_t CStudyDMAChannel::DrawBackground(platform::ui::DeviceContext& dc,
                                         const platform::ui::Rect& rect,
                                         const CPriceScaleWnd& scale, const CTimeScale& timeScale) {
    const auto ctx = StudyPlotContext(*this, dc, rect, scale, timeScale);
    // One count stands for both lines, as each calculation path fills them together.
    if (!ctx || !showFill || GetOutput(kHigh)->GetCount() == 0) return 0;
    plot::DrawFilledChannel(*ctx, *GetOutput(kHigh), *GetOutput(kLow), fillColor);
    return 0;
}

void CStudyDMAChannel::Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
                            const CPriceScaleWnd& scale, const CTimeScale& timeScale) {
    const auto ctx = StudyPlotContext(*this, dc, rect, scale, timeScale);
    if (!ctx || GetOutput(kHigh)->GetCount() == 0) return;
    plot::DrawLine(*ctx, *GetOutput(kHigh), highStyle);
    plot::DrawLine(*ctx, *GetOutput(kLow), lowStyle);
}

void CStudyDMAChannel::ComputeValueRange(int32_t firstBar, int32_t lastBar) {
    const CSeries& high = *GetOutput(kHigh);
    const CSeries& low = *GetOutput(kLow);
    // An empty line has a count of 0, so a first bar of 0 or more returns here, before the
    // clearing below, and the previous range stays.
    if (lastBar < 0 || firstBar >= high.GetCount()) return;
    // With 54 values and a last visible bar of 60, the scan ends at bar 53.
    const int32_t end = std::min(lastBar, high.GetCount() - 1);
    ClearValueRange(*this);
    WidenValueRange(*this, high, firstBar, end);
    WidenValueRange(*this, low, firstBar, end);
    if (!lastValueLabel) return;
    ResetValueLabels(*this);
    // With a last computed bar of 49 and an end of 53, the labels read bar 49, not one of the
    // shifted bars after it.
    const int32_t bar = std::min(GetLastComputedBar(), end);
    AddValueLabel(*this, {&high, highStyle.m_penColor}, bar);
    AddValueLabel(*this, {&low, lowStyle.m_penColor}, bar);
}

void CStudyDMAChannel::AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) {
    const CSeries& high = *GetOutput(kHigh);
    // The high line decides for both rows: when it has nothing to report at the bar, the low row
    // is left out too.
    if (!ReportsBar(*this, high, bar)) return;
    SetReportRow(chart.reportTable, "DMAC", GetValueFormat(), high, bar, secondBar,
                 highStyle.m_penColor);
    SetReportRow(chart.reportTable, "DMAC", GetValueFormat(), *GetOutput(kLow), bar, secondBar,
                 lowStyle.m_penColor);
}

int32_t CStudyDMAChannel::EditProperties(CStudyInputList& inputs) {
    using S = CStudyDMAChannel;
    using V = DMAChannelValues;
    // Static, because the table holds member pointers rather than values, so one copy serves each
    // study of this class.
    static const DialogBindings<S, V> bindings{
        param::Same(&S::length, &V::length),         param::Same(&S::offset, &V::offset),
        param::Flag(&S::showFill, &V::showFill),     param::Same(&S::fillColor, &V::fillColor),
        param::Interval(&S::interval, &V::interval), param::Style(&S::highStyle, &V::highLine),
        param::Style(&S::lowStyle, &V::lowLine),
    };
    CDlgPropDMAChannel dialog;
    return EditStudyProperties(*this, inputs, dialog, bindings);
}

const StudyRecord& CStudyDMAChannel::Record() {
    using S = CStudyDMAChannel;
    // Static as well, so the reference returned stays valid after the call. Each tag stands for
    // one setting, so a new setting needs a tag of its own.
    static const StudyRecord shape{
        StudyRecord::CommonItems::kAll,
        {record::Length(kTagLength, &S::length), record::Offset(kTagOffset, &S::offset),
         record::Int(kTagShowFill, &S::showFill), record::Color(kTagFillColor, &S::fillColor),
         record::Int(kTagInterval, &S::interval)},
        {record::Member(&S::highStyle), record::Member(&S::lowStyle), record::ValueScale(),
         record::Tools(), record::InputRefWithoutOldIndex()}};
    return shape;
}
