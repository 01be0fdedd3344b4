#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/gdi/color_ref.h"
#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/studies/base/interval_study.h"
#include "plotmere/studies/base/recorded_study.h"

class StudyRecord;

// "DMA Channel" (32814): over the prices, the simple averages over `length`
// bars of the input study's upper side ("DMAHigh", main) and lower side
// ("DMALow"), written `offset` bars later, the channel between them filled.
// The sides are the input study's first outputs flagged as high and as low
// fields (the price study's "High" and "Low", a band study's bands), else
// the selected output both times. At every calculation the two take the
// titles "DMAHigh(length,offset)" and "DMALow(length,offset)". On an interval
// of its own the hidden "RawHigh" and "RawLow" hold them on the interval's
// bars.
class CStudyDMAChannel final : public RecordedStudy<CStudyDMAChannel, CIntervalStudy> {
public:
    static constexpr int32_t kCommand = 32814;
    static constexpr int32_t kTagLength = 133;
    static constexpr int32_t kTagOffset = 145;
    static constexpr int32_t kTagShowFill = 185;
    static constexpr int32_t kTagFillColor = 163;

    enum Output : int32_t { kHigh, kLow, kRawHigh, kRawLow };

    CStudyDMAChannel(CStudy* input, CChartData* chart, int32_t id);

    // Nothing until the input holds length + offset values; then both
    // averages from the last computed bar, the input bar i at output bar i +
    // offset.
    void CalculateBuiltIn() override;
    // The same on the interval's bars (the last source's high and low
    // fields, else its field the study reads), mapped onto "DMAHigh" and
    // "DMALow".
    void CalculateFromSources() override;
    // "DMAChnl(length,offset)".
    void FormatTitle(std::string& title) const override;
    // The channel between the lines filled bar by bar in the fill colour,
    // when it shows; 0. Nothing before the first calculation.
    bool HasBackground() const override { return true; }
    int32_t DrawBackground(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
                           const CPriceScaleWnd& scale, const CTimeScale& timeScale) override;
    // "DMAHigh" and "DMALow" in their styles.
    void Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
              const CPriceScaleWnd& scale, const CTimeScale& timeScale) override;
    // Nothing when the last visible bar is negative or the first is not
    // below "DMAHigh"'s count; else the range over both lines, each labelled
    // at min(last computed bar, last visible bar).
    void ComputeValueRange(int32_t firstBar, int32_t lastBar) override;
    // Two rows "DMAC": high, then low.
    void AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) override;
    int32_t GetValueFormat() const override { return 4; }
    // CDlgPropDMAChannel: scale flags, length, offset, the fill and its
    // colour, the two styles, the interval.
    int32_t EditProperties(CStudyInputList& inputs) override;
    platform::ui::COLORREF GetColor() const override { return fillColor; }
    // The common items, 133 length, 145 offset, 185 show fill, 163 fill
    // colour, 103 interval; the DMAHigh and DMALow styles; the value scale;
    // the drawing tools; the input reference.
    static const StudyRecord& Record();

    int32_t length = 6;
    int32_t offset = 4;
    int32_t showFill = 1;
    platform::ui::COLORREF fillColor = 0x66FFFF;
    CPlotStyle highStyle;
    CPlotStyle lowStyle;

private:
    int32_t MinimumBars() const { return MinimumBarsWithOffset(length, offset); }
    void Retitle();
};
