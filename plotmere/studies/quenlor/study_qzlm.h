#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/gdi/color_ref.h"
#include "plotmere/core/series/no_value.h"
#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/studies/base/interval_study.h"
#include "plotmere/studies/base/recorded_study.h"
#include "plotmere/studies/base/study_drawing.h"

class StudyRecord;

// "Quenlor Zero Lag Momentum (QZLM)" (33800): the typical price of the
// input's high, low and close, triple-smoothed over 21 bars twice ("TEMAZL1",
// "TEMAZL2"), their zero-lag line 2 x TEMAZL1 - TEMAZL2 ("ZLTP") and its
// one-bar rate of change "QZLM" (main), in a pane of its own with a zero line
// and two levels (shaded by default). On an interval of its own the working
// outputs hold the interval's bars and "STACK" the momentum before it is
// mapped onto "QZLM".
class CStudyQZLM final : public RecordedStudy<CStudyQZLM, CIntervalStudy> {
public:
    static constexpr int32_t kCommand = 33800;
    static constexpr int32_t kTagZeroLineColor = 335;
    // The fixed smoothing and momentum lengths; the study waits for their
    // sum of bars.
    static constexpr int32_t kSmoothing = 21;
    static constexpr int32_t kMomentum = 1;
    static constexpr int32_t kMinimumBars = kSmoothing + kMomentum;

    enum Output : int32_t { kQZLM, kZeroLag, kFirstTEMA, kSecondTEMA, kStack };

    CStudyQZLM(CStudy* input, CChartData* chart, int32_t id);

    // Nothing until the input holds 22 values and a high and low beside
    // them; then from the last computed bar, both averages' states carried
    // between calculations.
    void CalculateBuiltIn() override;
    // The same on the interval's high, low and the field the study reads,
    // mapped onto "QZLM".
    void CalculateFromSources() override;
    // "QZLM".
    void FormatTitle(std::string& title) const override;
    // The zero line, the levels by their display mode, then "QZLM" as a line;
    // nothing while "QZLM" is empty.
    void Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
              const CPriceScaleWnd& scale, const CTimeScale& timeScale) override;
    // Range form B over "QZLM" in its colour.
    void ComputeValueRange(int32_t firstBar, int32_t lastBar) override;
    // "QZLM" in format 102.
    void AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) override;
    int32_t GetValueFormat() const override { return 102; }
    // CDlgPropQZLM: scale flags, the levels, the zero line's colour, the
    // interval and the style.
    int32_t EditProperties(CStudyInputList& inputs) override;
    platform::ui::COLORREF GetColor() const override { return style.m_penColor; }
    // The common items, 132 display mode, 147-150 levels, 335 zero-line
    // colour, 103 interval; the style; the value scale; the input reference;
    // the drawing tools.
    static const StudyRecord& Record();

    LevelDisplay levels{LevelDisplay::kShading, 0.0, 0.0, 0x66CC33, 0x0066FF};
    platform::ui::COLORREF zeroLineColor = 0x808080;
    CPlotStyle style;

private:
    // Runs the steps on high, low and close into the working outputs and
    // the momentum into `momentum`, from `start`.
    void CalculateSteps(const CSeriesView& high, const CSeriesView& low, const CSeriesView& close,
                        CSeries& momentum, int32_t start);

    // The two triple averages' states as the last run left them.
    double m_firstState[3] = {kNoValue, kNoValue, kNoValue};
    double m_secondState[3] = {kNoValue, kNoValue, kNoValue};
};
