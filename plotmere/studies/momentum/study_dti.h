#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/gdi/color_ref.h"
#include "plotmere/studies/base/line_study.h"
#include "plotmere/studies/base/recorded_study.h"

class StudyRecord;

// "Directional Trend Index (DTI)" (32823): the bars' directional moves (the
// input study's selected output, the price study's "High", and its low,
// output 2) smoothed in three stages over `firstPeriod`, `secondPeriod` and
// `thirdPeriod` bars. Output "DTI" (main), which takes the study's title, in
// a pane of its own; with trend columns on, its trend painted as coloured
// columns behind the grid (hidden output "Colors").
class CStudyDTI final : public RecordedStudy<CStudyDTI, CLineStudy> {
public:
    static constexpr int32_t kCommand = 32823;
    static constexpr int32_t kTagFirst = 133;
    static constexpr int32_t kTagSecond = 151;
    static constexpr int32_t kTagThird = 181;
    static constexpr int32_t kTagTrendColumns = 206;
    static constexpr int32_t kTagRisingPositive = 202;
    static constexpr int32_t kTagFallingPositive = 203;
    static constexpr int32_t kTagFallingNegative = 204;
    static constexpr int32_t kTagRisingNegative = 205;
    static constexpr int32_t kTagUseThreshold = 215;
    static constexpr int32_t kTagThreshold = 216;

    enum Output : int32_t { kDTI, kColors };

    CStudyDTI(CStudy* input, CChartData* chart, int32_t id);

    // Nothing until the input has high and low and first + second + third
    // bars; then from the last computed bar. The trend colours go to the
    // function as rising and falling above zero as they are, falling and
    // rising below zero negated (a negated colour is a column below the
    // zero line), with the threshold when it is used, else 0.
    void Calculate() override;
    // The "Colors" columns when computed and trend columns on; 0.
    bool HasBackground() const override { return true; }
    int32_t DrawBackground(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
                           const CPriceScaleWnd& scale, const CTimeScale& timeScale) override;
    // "DTI" over the visible bars, always including 0.
    void ComputeValueRange(int32_t firstBar, int32_t lastBar) override;
    // One row "DTI", format 4.
    void AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) override;
    int32_t GetValueFormat() const override { return 4; }
    // CDlgPropDTI: scale flags, periods, style, trend columns with their
    // colours and threshold.
    int32_t EditProperties(CStudyInputList& inputs) override;
    // "DTI(first,second,third)".
    void GetTitle(std::string& title) const override;
    // The chart's text colour, as the studies without a main colour.
    platform::ui::COLORREF GetColor() const override { return CStudy::GetColor(); }
    void ResetCalculation() override;
    // The common items, 133, 151 and 181 the periods, 206 trend columns,
    // 202-205 the four colours, 215 use threshold, 216 threshold; the style;
    // the value scale; the drawing tools.
    static const StudyRecord& Record();
    // The same index over the previous source's high and low.
    std::unique_ptr<CScriptSource> CreateScriptSource(CScriptSource& previous) override;

    int32_t firstPeriod = 25;
    int32_t secondPeriod = 13;
    int32_t thirdPeriod = 1;
    int32_t trendColumns = 0;
    platform::ui::COLORREF risingPositiveColor = 0x00FF00;
    platform::ui::COLORREF fallingPositiveColor = 0x00FFFF;
    platform::ui::COLORREF fallingNegativeColor = 0x0000FF;
    platform::ui::COLORREF risingNegativeColor = 0x008080;
    int32_t useThreshold = 0;
    double threshold = 0.2;

private:
    // The six averages as the last run left them.
    double m_state[6] = {};
};
