#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/gdi/color_ref.h"
#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/studies/base/interval_study.h"
#include "plotmere/studies/base/recorded_study.h"

class StudyRecord;

// "Quenlor Rate of Change (QROC)" (32853): the one-bar rate of change of its
// input (any output of any study; the input study's main output unless
// another is chosen) smoothed by an exponential average over 21 bars into
// "QROC" (main), and that again over 21 bars into "Signal"; "RAW" holds the
// rate of change. In a pane of its own, shaded above and below zero. On an
// interval of its own the hidden "SQROC" and "SSig" hold the lines on the
// interval's bars ("RAW" then too).
class CStudyQROC final : public RecordedStudy<CStudyQROC, CIntervalStudy> {
public:
    static constexpr int32_t kCommand = 32853;
    static constexpr int32_t kTagAboveColor = 149;
    static constexpr int32_t kTagBelowColor = 150;
    // The fixed smoothing of both lines; also the bars the study waits for.
    static constexpr int32_t kSmoothing = 21;

    enum Output : int32_t { kQROC, kSignal, kRaw, kSourceQROC, kSourceSignal };

    CStudyQROC(CStudy* input, CChartData* chart, int32_t id);

    // Nothing until the input holds 21 values; then from the last computed
    // bar. "QROC" takes the study's title.
    void CalculateBuiltIn() override;
    // The same on the interval's bars, mapped onto "QROC" and "Signal".
    void CalculateFromSources() override;
    // "QROC(input output)"; "QROC()" without an input.
    void FormatTitle(std::string& title) const override;
    // "QROC" shaded against 0 in the above- and below-zero colours, then
    // "QROC" and "Signal" as lines; nothing while "QROC" is empty.
    void Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
              const CPriceScaleWnd& scale, const CTimeScale& timeScale) override;
    // Both lines over the visible bars up to the last computed bar, each
    // labelled at min(last computed bar, last visible bar).
    void ComputeValueRange(int32_t firstBar, int32_t lastBar) override;
    // "QROC" and "Signal" in format 102, for bars up to the last computed
    // bar.
    void AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) override;
    int32_t GetValueFormat() const override { return 102; }
    // CDlgPropQROC: scale flags, input (a new entry re-binds the study), the
    // two colours, the interval and both styles.
    int32_t EditProperties(CStudyInputList& inputs) override;
    platform::ui::COLORREF GetColor() const override { return qrocStyle.m_penColor; }
    // The common items, 149 above-zero colour, 150 below-zero colour, 103
    // interval; both styles; the value scale; the input reference; the
    // drawing tools.
    static const StudyRecord& Record();

    platform::ui::COLORREF aboveColor = 0x339900;
    platform::ui::COLORREF belowColor = 0x0000FF;
    CPlotStyle qrocStyle;
    CPlotStyle signalStyle;
};
