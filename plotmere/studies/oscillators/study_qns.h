#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/gdi/color_ref.h"
#include "plotmere/core/series/no_value.h"
#include "plotmere/core/series/series.h"
#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/studies/base/interval_study.h"
#include "plotmere/studies/base/recorded_study.h"

class StudyRecord;

// "QNS" (32852): a stochastic of the input's close against the same
// stochastic of the -DI of its directional movement (14 bars), in a pane of
// its own between -100 and 100 with two levels. The input is any study
// output (the price study's close by default); the input study's outputs
// flagged as high and low fields give the high and low, else the input
// itself does. Three modes: standard ("QNS"), fast ("QNS Fast": the QNS of
// the standard one, inverted) and overbought/oversold ("QNS OB/OS": the QNS
// of the fast one); output 0 and the title carry the mode's name. Hidden
// outputs "+DI", "-DI", "ADX", the mode's working "Temp1" and "Temp2" and,
// on an interval of its own, "SQNS" on the interval's bars.
class CStudyQNS final : public RecordedStudy<CStudyQNS, CIntervalStudy> {
public:
    static constexpr int32_t kCommand = 32852;
    static constexpr int32_t kTagMode = 132;
    static constexpr int32_t kTagUpperLevel = 147;
    static constexpr int32_t kTagLowerLevel = 148;
    static constexpr int32_t kTagUpperColor = 149;
    static constexpr int32_t kTagLowerColor = 150;
    static constexpr int32_t kTagDisplayType = 154;
    static constexpr int32_t kStandard = 0;
    static constexpr int32_t kFast = 1;
    static constexpr int32_t kOverboughtOversold = 2;
    // The directional movement's length and the bars the study needs.
    static constexpr int32_t kLength = 14;
    enum Output : int32_t { kQNS, kPlusDI, kMinusDI, kADX, kTemp1, kTemp2, kSourceQNS };

    CStudyQNS(CStudy* input, CChartData* chart, int32_t id);

    // Nothing until the input holds 14 values; then from the last computed
    // bar the directional movement (its sums carried between calculations)
    // and the mode's QNS into "QNS".
    void CalculateBuiltIn() override;
    // The same on the interval's bars (the last source's high and low
    // fields, else the field the study reads) into "SQNS", mapped onto
    // "QNS".
    void CalculateFromSources() override;
    // The mode's name: "QNS", "QNS Fast" or "QNS OB/OS".
    void FormatTitle(std::string& title) const override;
    // Directional sums back to their start, then as the interval study.
    void ResetCalculation() override;
    // Nothing before the first calculation; else "QNS" by its display type
    // with the two levels: 1 histogram, 2 stair, 6 columns; 3 the level
    // lines (the lower one unless both are equal), 4 those and the shading
    // against them, 5 the shading, each then the line; 0 and any other value
    // the line.
    void Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
              const CPriceScaleWnd& scale, const CTimeScale& timeScale) override;
    // Always -100 to 100; with the label flag the value at the last visible
    // bar, at most the last computed one.
    void ComputeValueRange(int32_t firstBar, int32_t lastBar) override;
    // One row under output 0's name, format 4, in the style's colour.
    void AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) override;
    int32_t GetValueFormat() const override { return 4; }
    // CDlgPropQNS: scale flags, input, mode, display type, levels and their
    // colours, style, interval.
    int32_t EditProperties(CStudyInputList& inputs) override;
    platform::ui::COLORREF GetColor() const override { return style.m_penColor; }
    // The common items, 147 and 148 levels (doubles), 149 and 150 their
    // colours, 154 display type, 132 mode, 103 interval; the style; the
    // value scale; the input reference; the drawing tools.
    static const StudyRecord& Record();
    // The record, then the title from what it read.
    void Load(CTaggedFile& file) override;

    // The mode's name.
    static const char* ModeName(int32_t mode);

    int32_t mode = kStandard;
    int32_t displayType = 4;
    double upperLevel = 50.0;
    double lowerLevel = -50.0;
    platform::ui::COLORREF upperColor = 0x339900;
    platform::ui::COLORREF lowerColor = 0x0000FF;
    CPlotStyle style;

private:
    // The directional movement of high, low and close and the mode's QNS of
    // the close against -DI, from start, into dst.
    void Compute(const CSeriesView& high, const CSeriesView& low, const CSeriesView& close,
                 int32_t start, CSeries& dst);
    void Retitle() { RetitleOutput(kQNS, ModeName(mode)); }

    // The directional sums as the last run left them.
    double m_trueRange = kNoValue;
    double m_plusDM = 0.0;
    double m_minusDM = 0.0;
};
