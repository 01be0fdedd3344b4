#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/gdi/color_ref.h"
#include "plotmere/studies/base/recorded_study.h"
#include "plotmere/studies/momentum/signal_oscillator.h"

class StudyRecord;

// "True Strength Index (TSI)" (32822): the true strength index of the
// input study's selected output (the price study's "Close") smoothed over
// `firstPeriod` and `secondPeriod` bars, "Signal" its average over
// `signalPeriod` bars and "Hist" their difference, in a pane of its own;
// with the histogram and trend columns on, the histogram's trend painted as
// coloured columns behind the grid (hidden output "Colors").
class CStudyTSI final : public RecordedStudy<CStudyTSI, CSignalOscillator> {
public:
    static constexpr int32_t kCommand = 32822;
    static constexpr int32_t kTagFirst = 133;
    static constexpr int32_t kTagSecond = 151;
    static constexpr int32_t kTagSignal = 153;
    static constexpr int32_t kTagTrendColumns = 206;
    static constexpr int32_t kTagPositive = 207;
    static constexpr int32_t kTagNegative = 208;
    static constexpr int32_t kTagCrossedUp = 209;
    static constexpr int32_t kTagCrossedDown = 210;
    static constexpr int32_t kTagUseThreshold = 215;
    static constexpr int32_t kTagThreshold = 216;

    CStudyTSI(CStudy* input, CChartData* chart, int32_t id);

    // Nothing until the input holds first + second + signal values; then
    // from the last computed bar. "TSI" is titled "TSI(first,second)" and
    // "Signal" "TSISignal(signal)". The trend colours go to the function
    // as positive, -negative, crossed up, -crossed down (a negated colour
    // is a column below the zero line), with the threshold when it is used,
    // else 0.
    void Calculate() override;
    // The "Colors" columns when computed, trend columns on and the histogram
    // shown; 0.
    bool HasBackground() const override { return true; }
    int32_t DrawBackground(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
                           const CPriceScaleWnd& scale, const CTimeScale& timeScale) override;
    // CDlgPropTSI: scale flags, periods, three styles, display flags, trend
    // columns with their colours and threshold.
    int32_t EditProperties(CStudyInputList& inputs) override;
    // "TSI(first,second,signal)".
    void GetTitle(std::string& title) const override;
    // The common items, 133, 151 and 153 the periods, 196 and 197 the display
    // flags, 206 trend columns, 207-210 the four colours, 215 use threshold,
    // 216 threshold; the three styles; the value scale; the drawing tools.
    static const StudyRecord& Record();
    // The same index over the previous source's field.
    std::unique_ptr<CScriptSource> CreateScriptSource(CScriptSource& previous) override;

    int32_t firstPeriod = 25;
    int32_t secondPeriod = 13;
    int32_t signalPeriod = 5;
    int32_t trendColumns = 0;
    // Histogram at or above 0, below 0, and the bars it crossed up or down.
    platform::ui::COLORREF positiveColor = 0x00FF00;
    platform::ui::COLORREF negativeColor = 0x00FFFF;
    platform::ui::COLORREF crossedUpColor = 0x800000;
    platform::ui::COLORREF crossedDownColor = 0x0000FF;
    int32_t useThreshold = 0;
    double threshold = 0.2;
};
