/*
 * Compares the close with moving averages of the highs and the lows, and shows the result as a
 * histogram over a background coloured by signal. CalculateBuiltIn works directly on the input
 * study's outputs; CalculateFromSources works on a script source's interval bars, keeps its
 * results in the hidden raw outputs and then maps them onto the two main ones. Drawing, value
 * range and report rows read only those main outputs, so they work the same after either
 * calculation. The settings also pass through the dialog bindings and the saved record, so a new
 * one usually needs a place in both.
 */
#include "plotmere/studies/momentum/study_dma_osc.h"

#include <algorithm>

#include "plotmere/charts/plot/color_columns.h"
#include "plotmere/charts/plot/plot_bars.h"
#include "plotmere/core/math/moving_averages.h"
#include "plotmere/core_ui/chart_data/chart_data.h"
#include "plotmere/dialogs/studies/dlg_prop_dma_osc.h"
#include "plotmere/studies/base/study_drawing.h"
#include "plotmere/studies/base/study_properties.h"
#include "plotmere/studies/base/study_ranges.h"
#include "plotmere/studies/base/study_record.h"
#include "plotmere/studies/base/study_report_rows.h"
#include "plotmere/studies/momentum/dma_oscillator.h"
#include "plotmere/studies/sources/script_dma_osc_source.h"

namespace {

// The dialog's limit; a layout holds no more, and beyond it the filters'
// windows would only grow.
constexpr int32_t kLargestFilter = 500;

}  // namespace

CStudyDMAOsc::CStudyDMAOsc(CStudy* input, CChartData* chart, int32_t id)
    : RecordedStudy(input, chart, id) {
    // The factory registers the class under this same id, and layouts save it as the type id, so a
    // loaded record is read by this class again.
    commandId = kCommand;
    m_input.outputIndex = kDefaultInputOutput;
    // The methods below fetch outputs by index, so the order of these calls must keep matching the
    // index constants. The hidden outputs are working data: the two averages, then the oscillator
    // and signal in the source's bars.
    m_outputs.Add("DMAOsc", kMainOutput);
    m_outputs.Add("DMAOSignal", 0);
    m_outputs.Add("MA1", kHiddenOutput);
    m_outputs.Add("MA2", kHiddenOutput);
    m_outputs.Add("RawOsc", kHiddenOutput);
    m_outputs.Add("RawSignal", kHiddenOutput);
}

int32_t CStudyDMAOsc::MinimumBars() const {
    return MinimumBarsWithOffset(length, offset);
}

void CStudyDMAOsc::CalculateBuiltIn() {
    const CSeries* close =
        BeginCalculation(MinimumBars(), kPriceOutputs, offset, kSourceOscillator);
    if (!close) return;
    CSeries& upper = *MutableOutput(kUpperAverage);
    CSeries& lower = *MutableOutput(kLowerAverage);
    // The averages come first because the oscillator reads them. The offset is applied here, so
    // CalcDMAOscillator can compare the price and both averages at the same index.
    CalcSMASeries(*InputOutput(kHighOutput), upper, m_lastComputedBar, length, offset);
    CalcSMASeries(*InputOutput(kLowOutput), lower, m_lastComputedBar, length, offset);
    CalcDMAOscillator(*close, upper, lower, *MutableOutput(kOscillator), MutableOutput(kSignal),
                      m_lastComputedBar, buyFilter, sellFilter);
    Retitle();
    FinishCalculation(close->GetCount());
}

void CStudyDMAOsc::CalculateFromSources() {
    // The inputs are checked before the calculation begins, so a return from these first tests
    // leaves the outputs as they were.
    if (!GetInputStudy() || GetInputStudy()->GetOutputs().GetSize() < kPriceOutputs) return;
    const CScriptSource& source = *GetScriptSources().back();
    const CSeries* high = source.GetSeriesAt(kHighOutput);
    const CSeries* low = source.GetSeriesAt(kLowOutput);
    if (!high || !low) return;
    const CSeries* close = BeginSourceCalculation(MinimumBars(), kUpperAverage);
    if (!close) return;
    CSeries& upper = *MutableOutput(kUpperAverage);
    CSeries& lower = *MutableOutput(kLowerAverage);
    // The averages run `offset` bars past the interval's last bar.
    upper.Reserve(close->GetCount() + offset, kSpareSlots);
    // With 100 interval bars and an offset of 5 this asks for 105 places, besides the spare slots.
    lower.Reserve(close->GetCount() + offset, kSpareSlots);
    const int32_t start = GetSourceLastComputedBar();
    CalcSMASeries(*high, upper, start, length, offset);
    CalcSMASeries(*low, lower, start, length, offset);
    // The filters count the source's bars here: a buyFilter of 3 waits for three interval bars in
    // a row above the upper average, however many chart bars they cover.
    CalcDMAOscillator(*close, upper, lower, *MutableOutput(kSourceOscillator),
                      MutableOutput(kSourceSignal), start, buyFilter, sellFilter);
    MapIntervalValues(*GetOutput(kSourceOscillator), *MutableOutput(kOscillator));
    MapIntervalValues(*GetOutput(kSourceSignal), *MutableOutput(kSignal));
    Retitle();
    FinishSourceCalculation(close->GetCount());
}

void CStudyDMAOsc::Retitle() {
    RetitleOutput(kOscillator);
    // With length 20 and offset 5 the title reads DMAOSignal(20,5). Both calculations retitle
    // before they finish, so changed settings show after the next run.
    RetitleOutput(kSignal,
                  "DMAOSignal(" + std::to_string(length) + "," + std::to_string(offset) + ")");
}

void CStudyDMAOsc::FormatTitle(std::string& title) const {
    title = "DMAOsc(" + std::to_string(length) + "," + std::to_string(offset) + ")";
}

int32_t CStudyDMAOsc::DrawBackground(platform::ui::DeviceContext& dc,
                                     const platform::ui::Rect& rect, const CPriceScaleWnd& scale,
                                     const CTimeScale& timeScale) {
    const auto ctx = StudyPlotContext(*this, dc, rect, scale, timeScale);
    const CSeries& signal = *GetOutput(kSignal);
    if (!ctx || signal.GetCount() == 0) return 0;
    // The signal's value is the index into this array, so the order must match the marks
    // CalcDMAOscillator writes: 0 for none, 1 for buy, 2 for sell.
    const platform::ui::COLORREF colors[] = {neutralColor, buyColor, sellColor};
    plot::DrawIndexedBackground(*ctx, signal, colors);
    return 0;
}

void CStudyDMAOsc::Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
                        const CPriceScaleWnd& scale, const CTimeScale& timeScale) {
    const auto ctx = StudyPlotContext(*this, dc, rect, scale, timeScale);
    const CSeries& oscillator = *GetOutput(kOscillator);
    // showOscillator hides only the histogram; DrawBackground does not look at it, so the signal
    // colours remain.
    if (!ctx || !showOscillator || oscillator.GetCount() == 0) return;
    plot::DrawHistogramSolid(*ctx, oscillator, oscillatorColor);
}

void CStudyDMAOsc::ComputeValueRange(int32_t firstBar, int32_t lastBar) {
    if (lastBar < 0 || GetLastComputedBar() < firstBar) return;
    const CSeries& oscillator = *GetOutput(kOscillator);
    ClearValueRange(*this);
    // Only the oscillator sets the range: the signal's 0, 1 and 2 are codes, and including them
    // would stretch the scale.
    WidenValueRange(*this, oscillator, firstBar, lastBar);
    if (!lastValueLabel) return;
    ResetValueLabels(*this);
    // With 99 as the last computed bar and 120 as the last visible one, the label shows the value
    // at bar 99.
    AddValueLabel(*this, {&oscillator, oscillatorColor}, std::min(GetLastComputedBar(), lastBar));
}

platform::ui::COLORREF CStudyDMAOsc::SignalColorAt(int32_t bar) const {
    const double signal = ComparisonValue(*GetOutput(kSignal), bar);
    // Exact comparison works because the marks are small whole numbers, which a double holds
    // exactly. A value that is none of the three gets the oscillator's own colour.
    if (signal == kBuy) return buyColor;
    if (signal == kSell) return sellColor;
    if (signal == kNeutral) return neutralColor;
    return oscillatorColor;
}

void CStudyDMAOsc::AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) {
    const CSeries& oscillator = *GetOutput(kOscillator);
    if (!ReportsBar(*this, oscillator, bar)) return;
    // ReportsBar has checked only the first bar, so the second bar's value is read through
    // ComparisonValue instead of GetValue. Each bar is coloured by its own signal.
    chart.reportTable.SetRow("DMAO", GetValueFormat(), oscillator.GetValue(bar),
                             ComparisonValue(oscillator, secondBar), SignalColorAt(bar),
                             SignalColorAt(secondBar));
}

int32_t CStudyDMAOsc::EditProperties(CStudyInputList& inputs) {
    using S = CStudyDMAOsc;
    using V = DMAOscValues;
    // The bindings hold member pointers and no object, so one static table serves every study of
    // this class.
    static const DialogBindings<S, V> bindings{
        param::Same(&S::length, &V::length),
        param::Same(&S::offset, &V::offset),
        param::Interval(&S::interval, &V::interval),
        param::Flag(&S::showOscillator, &V::showOscillator),
        param::Same(&S::oscillatorColor, &V::oscillatorColor),
        param::Same(&S::buyFilter, &V::buyFilter),
        param::Same(&S::buyColor, &V::buyColor),
        param::Same(&S::sellFilter, &V::sellFilter),
        param::Same(&S::sellColor, &V::sellColor),
        param::Same(&S::neutralColor, &V::neutralColor),
    };
    CDlgPropDMAOsc dialog;
    return EditStudyProperties(*this, inputs, dialog, bindings);
}

std::unique_ptr<CScriptSource> CStudyDMAOsc::CreateScriptSource(CScriptSource& previous) {
    if (previous.GetFieldCount() == 0) return nullptr;
    // Only the length and offset are handed over; the filters stay with this study.
    return std::make_unique<CScriptDMAOscSource>(previous, length, offset);
}

const StudyRecord& CStudyDMAOsc::Record() {
    using S = CStudyDMAOsc;
    // The record is described once, on the first call, and shared by all studies of the class. The
    // filters' lower limit of 1 is the setting that shows a signal on the first bar beyond an
    // average, since its window holds no earlier bars.
    static const StudyRecord shape{
        StudyRecord::CommonItems::kAll,
        {record::Length(kTagLength, &S::length), record::Offset(kTagOffset, &S::offset),
         record::Int(kTagShowOscillator, &S::showOscillator),
         record::Range(kTagBuyFilter, &S::buyFilter, 1, kLargestFilter),
         record::Range(kTagSellFilter, &S::sellFilter, 1, kLargestFilter),
         record::Color(kTagOscillatorColor, &S::oscillatorColor),
         record::Color(kTagBuyColor, &S::buyColor), record::Color(kTagSellColor, &S::sellColor),
         record::Color(kTagNeutralColor, &S::neutralColor),
         record::Int(kTagInterval, &S::interval)},
        {record::ValueScale(), record::Tools()}};
    return shape;
}
