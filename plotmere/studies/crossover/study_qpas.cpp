/*
 * Measures how far each bar's high stands above its body and its low below it, averages both
 * distances, and plots the averages, their difference and a smoothed signal of that difference.
 * Calculate fills the outputs in that order, each step reading the one before, and restarts all of
 * them from the same bar. The other methods read the finished outputs by index, so renaming the
 * outputs on every run does not disturb them.
 */
#include "plotmere/studies/crossover/study_qpas.h"

#include <algorithm>

#include "plotmere/charts/plot/plot_levels.h"
#include "plotmere/charts/plot/plot_lines.h"
#include "plotmere/core/math/moving_averages.h"
#include "plotmere/core/math/series_transforms.h"
#include "plotmere/core_ui/chart_data/chart_data.h"
#include "plotmere/dialogs/studies/dlg_prop_qpas.h"
#include "plotmere/studies/base/study_drawing.h"
#include "plotmere/studies/base/study_properties.h"
#include "plotmere/studies/base/study_ranges.h"
#include "plotmere/studies/base/study_record.h"
#include "plotmere/studies/base/study_report_rows.h"

namespace {

constexpr int32_t kQpasOpenOutput = 0;
constexpr int32_t kDottedPen = 2;

}  // namespace

CStudyQPAS::CStudyQPAS(CStudy* input, CChartData* chart, int32_t id)
    : RecordedStudy(input, chart, id) {
    commandId = kCommand;
    sellStyle.m_penStyle = kDottedPen;
    sellStyle.m_penColor = 0x0000FF;
    buyStyle.m_penStyle = kDottedPen;
    buyStyle.m_penColor = 0x008000;
    oscillatorStyle.m_penWidth = 3;
    oscillatorStyle.m_penColor = 0xFF0099;
    signalStyle.m_penWidth = 2;
    signalStyle.m_penColor = 0x993300;
    zeroLineStyle.m_penWidth = 2;
    zeroLineStyle.m_penColor = 0x000000;
    // The order matches the Output enumeration used as index. The two distances are hidden because
    // they only feed the averages; the zero line has a style but no output, being a constant.
    m_outputs.Add("topOfBody", kHiddenOutput);
    m_outputs.Add("bottomOfBody", kHiddenOutput);
    m_outputs.Add("sellPressure", kHighField);
    m_outputs.Add("buyPressure", kLowField);
    m_outputs.Add("oscillator", kMainOutput);
    m_outputs.Add("signal", 0);
}

void CStudyQPAS::Calculate() {
    // Two bars are enough to begin, whatever `length` is.
    const CSeries* close = BeginCalculation(2, kPriceOutputs);
    if (!close) return;
    const CSeries& open = *InputOutput(kQpasOpenOutput);
    const CSeries& high = *InputOutput(kHighOutput);
    const CSeries& low = *InputOutput(kLowOutput);
    CSeries& top = *MutableOutput(kTop);
    CSeries& bottom = *MutableOutput(kBottom);
    const int32_t count = close->GetCount();
    // Every bar the last run may have seen differently is rewritten, so a
    // calculation from the last computed bar gives what one over every bar
    // gives.
    const int32_t start = m_lastComputedBar;
    // Writing through the raw buffers does not tell the series how many values they hold, hence
    // the two SetCount calls after the loop.
    double* tops = top.GetBuffer();
    double* bottoms = bottom.GetBuffer();
    for (int32_t i = start; i < count; ++i) {
        const double o = open.GetValue(i);
        const double h = high.GetValue(i);
        const double l = low.GetValue(i);
        const double c = close->GetValue(i);
        // One missing price voids both distances of the bar. Otherwise the no-value marker would
        // enter the subtraction and come out as an ordinary-looking distance.
        const bool present = !IsNoValue(o) && !IsNoValue(h) && !IsNoValue(l) && !IsNoValue(c);
        // With open 10, high 15, low 8 and close 12 the body is 10 to 12, so the top is 15 - 12 =
        // 3 and the bottom 10 - 8 = 2. A rising and a falling bar with the same body give the same
        // pair.
        tops[i] = present ? h - std::max(o, c) : kNoValue;
        bottoms[i] = present ? std::min(o, c) - l : kNoValue;
    }
    // Has to come before the averages, which take these series as their input.
    top.SetCount(count);
    bottom.SetCount(count);
    // Both averages use the same length and start, so the two can be subtracted bar by bar.
    CalcSMASeries(top, *MutableOutput(kSell), start, length, 0);
    CalcSMASeries(bottom, *MutableOutput(kBuy), start, length, 0);
    // With averages of 3 and 2 the oscillator is 1; it is zero where the two are equal.
    SubtractSeries(*GetOutput(kSell), *GetOutput(kBuy), *MutableOutput(kOscillator), start);
    // The signal's length is a constant, so `length` reaches it only through the oscillator it
    // smooths.
    CalcEMASeries(*GetOutput(kOscillator), *MutableOutput(kSignal), start, kSignalLength, 0);
    // Done on every run, since the names contain the length and the input's name, and either may
    // have changed since the last one.
    Retitle();
    FinishCalculation(count, {{GetOutput(kSell), &sellStyle},
                              {GetOutput(kBuy), &buyStyle},
                              {GetOutput(kOscillator), &oscillatorStyle},
                              {GetOutput(kSignal), &signalStyle}});
}

// With length 14 on an input output named "Close", the first becomes "QPAS Sell(Close,14)". The
// names given in the constructor last only until the first calculation that gets this far.
void CStudyQPAS::Retitle() {
    const std::string suffix = "(" + InputOutputName() + "," + std::to_string(length) + ")";
    RetitleOutput(kSell, "QPAS Sell" + suffix);
    RetitleOutput(kBuy, "QPAS Buy" + suffix);
    RetitleOutput(kOscillator, "QPAS Osc" + suffix);
    RetitleOutput(kSignal, "QPAS Sig" + suffix);
}

void CStudyQPAS::Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
                      const CPriceScaleWnd& scale, const CTimeScale& timeScale) {
    const auto ctx = StudyPlotContext(*this, dc, rect, scale, timeScale);
    if (!ctx || m_lastComputedBar == 0) return;
    plot::DrawLine(*ctx, *GetOutput(kSell), sellStyle);
    plot::DrawLine(*ctx, *GetOutput(kBuy), buyStyle);
    plot::DrawLine(*ctx, *GetOutput(kOscillator), oscillatorStyle);
    plot::DrawLine(*ctx, *GetOutput(kSignal), signalStyle);
    // Drawn last, so it lies over the four lines where they cross it.
    plot::DrawLevelLine(*ctx, 0.0, zeroLineStyle.m_penColor, zeroLineStyle.m_penWidth);
}

void CStudyQPAS::ComputeValueRange(int32_t firstBar, int32_t lastBar) {
    // Zero is not added to the range, so the zero line need not be in view when all the values lie
    // on one side of it.
    const RangedOutput outputs[] = {{GetOutput(kSell), sellStyle.m_penColor},
                                    {GetOutput(kBuy), buyStyle.m_penColor},
                                    {GetOutput(kOscillator), oscillatorStyle.m_penColor},
                                    {GetOutput(kSignal), signalStyle.m_penColor}};
    RangeOfOutputs(*this, outputs, firstBar, lastBar);
}

void CStudyQPAS::AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) {
    const CSeries& oscillator = *GetOutput(kOscillator);
    // The oscillator stands for all four rows, because the outputs are calculated over the same
    // bars.
    if (!ReportsBar(*this, oscillator, bar)) return;
    struct Row {
        const char* name;
        Output output;
        const CPlotStyle& style;
    };
    // The rows have an order and fixed names of their own, apart from the outputs' order and their
    // retitled names, so each row carries the index it reads. The style is held by reference,
    // which is fine for an array that does not outlive the call.
    const Row rows[] = {{"QPAS Sell", kSell, sellStyle},
                        {"QPAS Osc", kOscillator, oscillatorStyle},
                        {"QPAS Buy", kBuy, buyStyle},
                        {"QPAS Signal", kSignal, signalStyle}};
    for (const Row& row : rows) {
        SetReportRow(chart.reportTable, row.name, GetValueFormat(), *GetOutput(row.output), bar,
                     secondBar, row.style.m_penColor);
    }
}

int32_t CStudyQPAS::EditProperties(CStudyInputList& inputs) {
    using S = CStudyQPAS;
    using V = QPASValues;
    // One table for every study of this type, as it holds member pointers and no values.
    static const DialogBindings<S, V> bindings{
        param::Length(&S::length, &V::length),
        param::Style(&S::sellStyle, &V::sellLine),
        param::Style(&S::buyStyle, &V::buyLine),
        param::Style(&S::oscillatorStyle, &V::oscillatorLine),
        param::Style(&S::signalStyle, &V::signalLine),
        param::Style(&S::zeroLineStyle, &V::zeroLine),
    };
    CDlgPropQPAS dialog;
    return EditStudyProperties(*this, inputs, dialog, bindings);
}

void CStudyQPAS::GetTitle(std::string& title) const {
    title = "QPAS(" + std::to_string(length) + ")";
}

const StudyRecord& CStudyQPAS::Record() {
    using S = CStudyQPAS;
    // The length is listed with a tag but the styles without one, so their order is part of the
    // record's shape. It is not the dialog's order: the zero line comes before the signal here.
    static const StudyRecord shape{
        StudyRecord::CommonItems::kAll,
        {record::Length(kTagLength, &S::length)},
        {record::Member(&S::sellStyle), record::Member(&S::buyStyle),
         record::Member(&S::oscillatorStyle), record::Member(&S::zeroLineStyle),
         record::Member(&S::signalStyle), record::ValueScale(), record::InputRefWithoutOldIndex(),
         record::Tools()}};
    return shape;
}
