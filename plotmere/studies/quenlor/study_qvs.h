#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/gdi/color_ref.h"
#include "plotmere/core/math/divergences.h"
#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/studies/base/interval_study.h"
#include "plotmere/studies/base/recorded_study.h"

class StudyRecord;

// "Quenlor Volume Swing (QVS)" (32827), an interval study: the volume swing
// of the input's high, low, close (its selected output) and volume (outputs
// 1, 2 and 4) over `period` bars, the close's pivots of the pivot strength
// and the divergences between them and the swing's own peaks and troughs.
// Outputs "QVS" (main) and, hidden, "True Range", "Divergence",
// "UpperPivot", "LowerPivot", "UpperPivotPrice", "LowerPivotPrice"; outputs
// 7-13 ("SQVS" ... "SLPP") are their twins on the study's own interval.
class CStudyQVS final : public RecordedStudy<CStudyQVS, CIntervalStudy> {
public:
    static constexpr int32_t kCommand = 32827;
    static constexpr int32_t kTagPeriod = 133;
    static constexpr int32_t kTagLongTitle = 217;
    static constexpr int32_t kTagStrength = 242;
    static constexpr int32_t kTagShowDivergences = 243;
    static constexpr int32_t kTagDivergenceColor1 = 244;
    static constexpr int32_t kTagDivergenceColor2 = 245;
    static constexpr int32_t kTagDivergenceColor3 = 246;
    static constexpr int32_t kTagDivergenceColor4 = 247;
    static constexpr int32_t kTagDivergenceWidth = 180;
    static constexpr int32_t kTagShowPivotMarks = 248;
    static constexpr int32_t kTagOlderPivotColor = 249;
    static constexpr int32_t kTagOlderPricePivotColor = 250;
    static constexpr int32_t kTagRecentColor = 333;
    static constexpr int32_t kTagZeroLineColor = 335;
    // The pivot strengths in bars, by their words.
    static constexpr int32_t kTight = 2;
    static constexpr int32_t kMedium = 7;
    static constexpr int32_t kLoose = 14;

    enum Output : int32_t {
        kQVS,
        kTrueRange,
        kDivergence,
        kUpperPivot,
        kLowerPivot,
        kUpperPivotPrice,
        kLowerPivotPrice,
        kSourceQVS,  // outputs kSourceQVS + i are the twins of outputs i
    };

    CStudyQVS(CStudy* input, CChartData* chart, int32_t id);

    // From `period` bars of an input with five outputs on; "QVS" then takes
    // the short title.
    void CalculateBuiltIn() override;
    // On the interval series' fields 1-4, each of outputs 7-13 mapped onto
    // its twin; "QVS" keeps its registered name.
    void CalculateFromSources() override;
    // "Volume Swing(period-word)" with the long title, else
    // "QVS(period-letter)": "QVS(14-M)".
    void FormatTitle(std::string& title) const override;
    // Once "QVS" has values: the zero line, the divergences (when shown),
    // the line, the pivot marks (when shown: the close's 11 pixels and the
    // swing's 7 pixels from the pane's edges, the last `strength` bars in the
    // recent colour).
    void Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
              const CPriceScaleWnd& scale, const CTimeScale& timeScale) override;
    // Form B over "QVS" in its colour.
    void ComputeValueRange(int32_t firstBar, int32_t lastBar) override;
    // One row "QVS", format 2.
    void AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) override;
    int32_t GetValueFormat() const override { return 2; }
    platform::ui::COLORREF GetColor() const override { return style.m_penColor; }
    // CDlgPropQVS: scale flags, period, style, long title, pivot strength,
    // divergences and marks with their colours, zero line, interval.
    int32_t EditProperties(CStudyInputList& inputs) override;
    void ResetCalculation() override;
    // The common items, 133, 217, 242 (2, 7 or 14, else 7), 243-247, 180
    // (1-100), 248, 249, 250, 333, 335, 103; the style; the value scale; the
    // drawing tools.
    static const StudyRecord& Record();

    // "Tight", "Medium" or "Loose" for a strength of 2, 7 or 14; "Medium"
    // for any other.
    static const char* StrengthWord(int32_t strength);

    int32_t period = 14;
    int32_t longTitle = 0;
    int32_t strength = kMedium;
    int32_t showDivergences = 1;
    platform::ui::COLORREF divergenceColor1 = 0x0000FF;
    platform::ui::COLORREF divergenceColor2 = 0x00FF00;
    platform::ui::COLORREF divergenceColor3 = 0x3366CC;
    platform::ui::COLORREF divergenceColor4 = 0x339966;
    int32_t divergenceWidth = 3;
    int32_t showPivotMarks = 0;
    platform::ui::COLORREF olderPivotColor = 0xFF0000;
    platform::ui::COLORREF olderPricePivotColor = 0x000000;
    platform::ui::COLORREF recentColor = 0x3366CC;
    platform::ui::COLORREF zeroLineColor = 0x000000;
    CPlotStyle style;

private:
    // "QVS(period-letter)", which the main output shows on the chart's bars.
    std::string ShortTitle() const;

    // Average volume, up and down averages as the last run left them.
    double m_state[3] = {};
    // The divergences of the outputs being computed (the chart's bars' or
    // the interval's), so that a tick pairs again only the latest pivots.
    DivergenceTrail m_divergences;
};
