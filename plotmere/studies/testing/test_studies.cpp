/*
 * Implements small studies that put the study base through its calculation paths. KitStudy
 * supplies the shared drawing, range, report row, title and record, working on the main output,
 * while the concrete studies add their outputs and the math. A calculation opens with a Begin call
 * that may refuse by returning null, fills the outputs from the last computed bar on, and closes
 * with the matching Finish call. Outputs are addressed by number, so the order in which a
 * constructor adds them must match the indexes its calculation uses.
 */
#include "plotmere/studies/testing/test_studies.h"

#include <algorithm>

#include "plotmere/charts/plot/plot_lines.h"
#include "plotmere/core/math/moving_averages.h"
#include "plotmere/core_ui/chart_data/chart_data.h"
#include "plotmere/studies/base/study_ranges.h"
#include "plotmere/studies/base/study_report_rows.h"
#include "plotmere/studies/sources/script_ma_source.h"

namespace study_kit {

namespace {

// The kit's own item.
constexpr int32_t kTagParameter = 133;
// CalcMASeriesByType's exponential average.
constexpr int32_t kExponential = 1;

}  // namespace

template <class Base>
void KitStudy<Base>::Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
                          const CPriceScaleWnd& scale, const CTimeScale& timeScale) {
    // Both pointers are dereferenced for the plot call, so a study lacking either draws nothing.
    const CSeries* output = this->GetOutput(this->MainOutputIndex());
    if (!output || !this->GetChartData()) return;
    plot::DrawLine({dc, rect, scale, this->valueScale, timeScale, *this->GetChartData()}, *output,
                   style);
}

template <class Base>
void KitStudy<Base>::ComputeValueRange(int32_t firstBar, int32_t lastBar) {
    const CSeries* output = this->GetOutput(this->MainOutputIndex());
    if (!output) return;
    const RangedOutput ranged[] = {{output, this->GetColor()}};
    RangeFormA(*this, ranged, firstBar, lastBar);
}

template <class Base>
void KitStudy<Base>::AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) {
    const CSeries* output = this->GetOutput(this->MainOutputIndex());
    if (!output || !this->GetInputStudy() || !ReportsBar(*this, *output, bar)) return;
    SetReportRow(chart.reportTable, output->GetName(), GetValueFormat(), *output, bar, secondBar,
                 this->GetColor());
}

// Stands in for a user at the dialog. With dialogResult at OK, a dialogInput of 1 binds entry 1 of
// the list and the default -1 accepts without touching the input; with another result dialogInput
// is ignored.
template <class Base>
int32_t KitStudy<Base>::EditProperties(CStudyInputList& inputs) {
    if (dialogResult == CStudy::kDialogOk && dialogInput >= 0)
        this->SetInputFromList(inputs, dialogInput);
    return dialogResult;
}

template <class Base>
void KitStudy<Base>::GetTitle(std::string& title) const {
    title = std::string(Name()) + "(" + this->InputOutputName() + ")";
}

template <class Base>
const StudyRecord& KitStudy<Base>::Record() const {
    // Built once per base and shared by its studies, which works because it holds pointers to
    // members and no study's values. A subclass with more to save overrides Record with a shape of
    // its own.
    static const StudyRecord shape{StudyRecord::CommonItems::kAll,
                                   {record::Int(kTagParameter, &KitStudy::parameter)},
                                   {record::ValueScale(), record::InputRef(), record::Tools()}};
    return shape;
}

// The template's bodies are in this source file, so a kit study over another base needs its own
// line here to link.
template class KitStudy<CStudy>;
template class KitStudy<CTwoInputStudy>;
template class KitStudy<CIntervalStudy>;

PassThroughStudy::PassThroughStudy(CStudy* input, CChartData* chart, int32_t id,
                                   int32_t minimumBars)
    : KitStudy(input, chart, id) {
    parameter = minimumBars;
    m_outputs.Add("Out", kMainOutput);
}

void PassThroughStudy::Calculate() {
    const CSeries* input = BeginCalculation(parameter);
    if (!input) return;
    const int32_t count = input->GetCount();
    CSeries& out = *MutableOutput(0);
    // Starts at the last computed bar, not after it, since a tick may have changed that bar. If
    // bar 99 was the last one computed, a tick rewrites 99 and a new bar writes 99 and 100.
    // Writing through the buffer doesn't set the count, hence SetCount below.
    for (int32_t i = m_lastComputedBar; i < count; ++i) out.GetBuffer()[i] = input->GetValue(i);
    out.SetCount(count);
    FinishCalculation(count);
}

AverageStudy::AverageStudy(CStudy* input, CChartData* chart, int32_t id, int32_t length)
    : KitStudy(input, chart, id) {
    parameter = length;
    m_outputs.Add("EMA", kMainOutput);
    // GetColor returns this colour too, so the value range and the report row use the same one as
    // the line.
    style.m_penColor = 0xFF0000;
}

void AverageStudy::Calculate() {
    const CSeries* input = BeginCalculation(parameter);
    if (!input) return;
    const int32_t count = input->GetCount();
    // An exponential average builds on the one before it, so resuming here matches a full run only
    // if the earlier results are still intact.
    CalcEMASeries(*input, *MutableOutput(0), m_lastComputedBar, parameter, 0);
    RetitleOutput(0);
    FinishCalculation(count, {{GetOutput(0), &style}});
}

// The length and the average type must agree with Calculate, or the study would show a different
// average once it runs on another interval. Without an input field there is no source to give.
std::unique_ptr<CScriptSource> AverageStudy::CreateScriptSource(CScriptSource& previous) {
    const CSeries* field = GetInputScriptSource(previous);
    if (!field) return nullptr;
    return std::make_unique<CScriptMASource>(*field, parameter, 0, kExponential);
}

IntervalAverageStudy::IntervalAverageStudy(CStudy* input, CChartData* chart, int32_t id,
                                           int32_t length, int32_t barInterval)
    : KitStudy(input, chart, id) {
    parameter = length;
    interval = barInterval;
    m_outputs.Add("SMA", kMainOutput);
    m_outputs.Add("SSMA", kHiddenOutput);
}

// Works on the chart's bars and writes the main output directly; the hidden output belongs to the
// source path.
void IntervalAverageStudy::CalculateBuiltIn() {
    const CSeries* input = BeginCalculation(parameter);
    if (!input) return;
    CalcSMASeries(*input, *MutableOutput(0), m_lastComputedBar, parameter, 0);
    FinishCalculation(input->GetCount(), {{GetOutput(0), &style}});
}

void IntervalAverageStudy::CalculateFromSources() {
    const CSeries* field = BeginSourceCalculation(parameter, 1);
    if (!field) return;
    // Resumes by the source's own position because the field counts interval bars, not chart bars:
    // minute bar 389 of a session may lie in hourly bar 6.
    CalcSMASeries(*field, *MutableOutput(1), GetSourceLastComputedBar(), parameter, 0);
    // Has to follow the average, as it spreads the finished hidden values over the chart's bars.
    MapIntervalValues(*GetOutput(1), *MutableOutput(0));
    FinishSourceCalculation(field->GetCount(), {{GetOutput(0), &style}});
}

void IntervalAverageStudy::FormatTitle(std::string& title) const {
    // The qualified call yields the plain name and input. An unqualified one would reach this
    // class's GetTitle, which goes to CIntervalStudy for the title with the interval.
    KitStudy::GetTitle(title);
}

const StudyRecord& IntervalAverageStudy::Record() const {
    // Repeats the shared shape and adds the interval; without that item a loaded study would keep
    // the interval it was constructed with.
    static const StudyRecord shape{StudyRecord::CommonItems::kAll,
                                   {record::Int(kTagParameter, &IntervalAverageStudy::parameter),
                                    record::Int(kTagInterval, &IntervalAverageStudy::interval)},
                                   {record::ValueScale(), record::InputRef(), record::Tools()}};
    return shape;
}

MidpointStudy::MidpointStudy(CStudy* input, CChartData* chart, int32_t id)
    : KitStudy(input, chart, id) {
    m_outputs.Add("Mid", kMainOutput);
    m_outputs.Add("Span", 0);
}

void MidpointStudy::Calculate() {
    // Asks for one bar and three input outputs, which is what allows outputs 1 and 2 to be
    // dereferenced below.
    const CSeries* selected = BeginCalculation(1, 3);
    if (!selected) return;
    const CSeries& high = *InputOutput(1);
    const CSeries& low = *InputOutput(2);
    // The selected output only limits the count; its values aren't used. The shortest of the three
    // decides, so counts of 100, 100 and 99 give 99 bars.
    const int32_t count = std::min({selected->GetCount(), high.GetCount(), low.GetCount()});
    CSeries& mid = *MutableOutput(0);
    CSeries& span = *MutableOutput(1);
    for (int32_t i = m_lastComputedBar; i < count; ++i) {
        const double h = high.GetValue(i);
        const double l = low.GetValue(i);
        // A high of 12 and a low of 10 give 11 and 2. If either is missing, both results are
        // written as missing, which also replaces what an earlier pass left in that bar.
        const bool present = !IsNoValue(h) && !IsNoValue(l);
        mid.GetBuffer()[i] = present ? (h + l) / 2 : kNoValue;
        span.GetBuffer()[i] = present ? h - l : kNoValue;
    }
    mid.SetCount(count);
    span.SetCount(count);
    FinishCalculation(count);
}

DifferenceStudy::DifferenceStudy(CStudy* input, CChartData* chart, int32_t id, CStudy* second)
    : KitStudy(input, second, chart, id) {
    m_outputs.Add("Diff", kMainOutput);
}

void DifferenceStudy::Calculate() {
    // The second input is checked before BeginCalculation, so a null or empty one leaves no
    // calculation begun but unfinished.
    const CSeries* two = SecondInputOutput(m_second.outputIndex);
    if (!two || two->GetCount() < 1) return;
    const CSeries* one = BeginCalculation(1);
    if (!one) return;
    const int32_t count = one->GetCount();
    CSeries& diff = *MutableOutput(0);
    for (int32_t i = m_lastComputedBar; i < count; ++i) {
        const double a = one->GetValue(i);
        const double b = two->GetValue(i);
        // The marker must not enter the subtraction: 105 and 101.5 give 3.5, while one missing
        // side makes the result missing.
        diff.GetBuffer()[i] = IsNoValue(a) || IsNoValue(b) ? kNoValue : a - b;
    }
    diff.SetCount(count);
    RetitleOutput(0);
    FinishCalculation(count);
}

const StudyRecord& DifferenceStudy::Record() const {
    static const StudyRecord shape{
        StudyRecord::CommonItems::kAll,
        {record::Int(kTagParameter, &DifferenceStudy::parameter)},
        {record::ValueScale(), record::InputRef(), record::SecondInputRef(), record::Tools()}};
    return shape;
}

}  // namespace study_kit
