#pragma once

#include <cstdint>
#include <string>

#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/studies/base/recorded_study.h"
#include "plotmere/studies/base/study.h"

class StudyRecord;

// "Quenlor Price Action Setup (QPAS)" (32858): each bar's upper shadow
// ("topOfBody": high - max(open, input)) and lower shadow ("bottomOfBody":
// min(open, input) - low), their simple averages over `length` bars
// "sellPressure" and "buyPressure" (flagged as the high and low fields),
// their difference "oscillator" (main) and its exponential average over 10
// bars "signal", in a pane of its own with a zero line. The input is the
// input study's main output (the price study's close), beside its open,
// high and low.
class CStudyQPAS final : public RecordedStudy<CStudyQPAS, CStudy> {
public:
    static constexpr int32_t kCommand = 32858;
    static constexpr int32_t kTagLength = 133;
    // The signal's fixed length.
    static constexpr int32_t kSignalLength = 10;

    enum Output : int32_t { kTop, kBottom, kSell, kBuy, kOscillator, kSignal };

    CStudyQPAS(CStudy* input, CChartData* chart, int32_t id);

    // Nothing until the input holds 2 values and an open, high and low
    // beside them; then from the last computed bar, which gives what the
    // whole run gives. The four lines are named "QPAS Sell(input,length)",
    // "QPAS Buy(...)", "QPAS Osc(...)" and "QPAS Sig(...)", the signal too
    // with the length.
    void Calculate() override;
    // The four lines, then the zero line in its style; nothing before the
    // first calculation.
    void Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
              const CPriceScaleWnd& scale, const CTimeScale& timeScale) override;
    // The four lines over the visible bars, each labelled at the last
    // visible bar.
    void ComputeValueRange(int32_t firstBar, int32_t lastBar) override;
    // "QPAS Sell", "QPAS Osc", "QPAS Buy", "QPAS Signal" in format 4.
    void AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) override;
    int32_t GetValueFormat() const override { return 4; }
    // CDlgPropQPAS: scale flags, input (a new entry re-binds the study), the
    // length (kept at least 1) and the five styles.
    int32_t EditProperties(CStudyInputList& inputs) override;
    // "QPAS(length)".
    void GetTitle(std::string& title) const override;
    platform::ui::COLORREF GetColor() const override { return oscillatorStyle.m_penColor; }
    // The common items, 133 length (at least 1); the sell, buy, oscillator,
    // zero-line and signal styles; the value scale; the input reference; the
    // drawing tools.
    static const StudyRecord& Record();

    int32_t length = 10;
    CPlotStyle sellStyle;
    CPlotStyle buyStyle;
    CPlotStyle oscillatorStyle;
    CPlotStyle signalStyle;
    CPlotStyle zeroLineStyle;

private:
    void Retitle();
};
