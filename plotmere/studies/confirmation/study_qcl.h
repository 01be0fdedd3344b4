#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/gdi/color_ref.h"
#include "plotmere/core/math/divergences.h"
#include "plotmere/core/math/rescale_trail.h"
#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/studies/base/interval_study.h"
#include "plotmere/studies/base/recorded_study.h"

class StudyRecord;

// "Quenlor Confirmation Lines" (32838): in a pane of its own, fixed 0 to
// 100, line "One" (a 6/1/5 stochastic's slow line, main) and line "Two"
// (the 3/13 MACD rescaled to 0..100), with the divergences of each against
// the price pivots of the chosen strength and the pivots as marks along the
// pane's edges; on the chart's bars or on an interval of its own. The hidden
// outputs hold the divergence flags, the oscillators' and the price's
// pivots and the working series, then the same ten series on the
// interval's bars before they are mapped onto the chart's.
class CStudyQCL final : public RecordedStudy<CStudyQCL, CIntervalStudy> {
public:
    static constexpr int32_t kCommand = 32838;
    static constexpr int32_t kTagStrength = 242;
    static constexpr int32_t kTagShowDivergences = 243;
    static constexpr int32_t kTagPeakColor = 244;
    static constexpr int32_t kTagUnconfirmedPeakColor = 245;
    static constexpr int32_t kTagValleyColor = 246;
    static constexpr int32_t kTagUnconfirmedValleyColor = 247;
    static constexpr int32_t kTagThickness = 180;
    static constexpr int32_t kTagShowPivots = 248;
    static constexpr int32_t kTagUnconfirmedPivotColor = 333;
    // The pivot strengths the "Detection Method" offers.
    static constexpr int32_t kTight = 2;
    static constexpr int32_t kMedium = 7;
    static constexpr int32_t kLoose = 14;
    static constexpr int32_t kMinimumBars = 15;

    CStudyQCL(CStudy* input, CChartData* chart, int32_t id);

    // Nothing until the input study has high, low and its selected output
    // kMinimumBars values; then the oscillators and pivots from the last
    // computed bar, "Two" rescaled to the whole MACD's range and the
    // divergences of both lines as a run over every bar leaves them, only
    // the bars a change can move being rewritten (all of "Two", and the
    // dependents from bar 0, when the rescaling moved).
    void CalculateBuiltIn() override;
    // The same on the last source's high, low and the field named like the
    // input, from the source's last computed bar, into the second set and
    // mapped onto the first ten outputs.
    void CalculateFromSources() override;
    // "QCL(T)", "QCL(M)" or "QCL(L)" by the strength.
    void FormatTitle(std::string& title) const override;
    // Nothing before the first calculation; then the divergence flags (when
    // shown), "Two" and "One" as lines, the pivot marks (when shown).
    void Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
              const CPriceScaleWnd& scale, const CTimeScale& timeScale) override;
    // Fixed: 0 to 100.
    void ComputeValueRange(int32_t firstBar, int32_t lastBar) override;
    // No rows.
    void AddReportRows(int32_t, int32_t, CChartData&) override {}
    int32_t GetValueFormat() const override { return 2; }
    platform::ui::COLORREF GetColor() const override { return oneStyle.m_penColor; }
    // CDlgPropQCL: scale flags, both styles, detection method, divergence
    // and pivot display, colours, thickness, interval.
    int32_t EditProperties(CStudyInputList& inputs) override;
    // The common items, 242 strength (2, 7 or 14; anything else reads as
    // 7), 243-247, 180 thickness (1 to 100), 248, 333, 103 interval; the
    // "One" and "Two" styles; the value scale; the drawing tools.
    static const StudyRecord& Record();

    int32_t strength = kMedium;
    int32_t showDivergences = 1;
    platform::ui::COLORREF peakColor = 0x0000FF;
    platform::ui::COLORREF unconfirmedPeakColor = 0x00FF00;
    platform::ui::COLORREF valleyColor = 0x3366CC;
    platform::ui::COLORREF unconfirmedValleyColor = 0x339966;
    int32_t thickness = 3;
    int32_t showPivots = 0;
    platform::ui::COLORREF unconfirmedPivotColor = 0x3366CC;
    CPlotStyle oneStyle;
    CPlotStyle twoStyle;

private:
    // The lines, pivots and divergences of high, low and close from start,
    // into the ten outputs from `first` on (0 the chart's, else the
    // interval's set); true when the rescaling of "Two" moved.
    bool ComputeLines(const CSeriesView& high, const CSeriesView& low, const CSeriesView& close,
                      int32_t start, int32_t first);

    // The MACD's range "Two" was last rescaled from.
    double m_macdLow = 0.0;
    double m_macdHigh = 0.0;
    // "Two" and the divergences of both lines for the outputs being computed
    // (the chart's bars' or the interval's), carried from one calculation to
    // the next so that a tick rewrites only the bars it can move.
    RescaleTrail m_rescale;
    DivergenceTrail m_stochDivergences;
    DivergenceTrail m_macdDivergences;
};
