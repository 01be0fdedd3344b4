#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/gdi/color_ref.h"
#include "plotmere/studies/base/line_study.h"
#include "plotmere/studies/base/recorded_study.h"
#include "plotmere/studies/base/study_drawing.h"

class StudyRecord;

// "Choppiness" (32826): the choppiness index of the input study's bars
// (high and low at outputs 1 and 2, the selected output as the close) over
// `period` bars, in a pane of its own with two reference levels and, when
// the zone is on, the band between them painted in the zone colour. Output
// "Chop" (main), which takes the study's title; hidden, the true highs and
// lows "TrueHigh" and "TrueLow".
class CStudyChoppiness final : public RecordedStudy<CStudyChoppiness, CLineStudy> {
public:
    static constexpr int32_t kCommand = 32826;
    static constexpr int32_t kTagPeriod = 133;
    static constexpr int32_t kTagZoneOn = 185;
    static constexpr int32_t kTagZoneColor = 163;

    enum Output : int32_t { kChop, kTrueHigh, kTrueLow };

    CStudyChoppiness(CStudy* input, CChartData* chart, int32_t id);

    // Nothing until the input has high, low and close and `period` bars;
    // then from the last computed bar.
    void Calculate() override;
    // The zone, the levels by their display mode, then "Chop"; nothing
    // while "Chop" is empty. The zone is combined with the pane by exclusive
    // or in the chart's background colour (theme colour 0) XOR the zone
    // colour: over the background it shows exactly the zone colour, and what
    // was drawn under it stays visible.
    void Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
              const CPriceScaleWnd& scale, const CTimeScale& timeScale) override;
    // Form B over "Chop".
    void ComputeValueRange(int32_t firstBar, int32_t lastBar) override;
    // One row "Chop", format 0.
    void AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) override;
    int32_t GetValueFormat() const override { return 0; }
    // CDlgPropChoppiness: scale flags, display mode, period, levels, style,
    // zone and its colour.
    int32_t EditProperties(CStudyInputList& inputs) override;
    // "Choppiness(period)".
    void GetTitle(std::string& title) const override;
    // The common items, 132 display mode, 133 period, 147-150 levels, 185
    // zone on, 163 zone colour; the style; the value scale; the drawing tools.
    static const StudyRecord& Record();
    // The same index over the previous source's high, low and close.
    std::unique_ptr<CScriptSource> CreateScriptSource(CScriptSource& previous) override;

    int32_t period = 14;
    LevelDisplay levels{LevelDisplay::kLines, 61.8, 38.2, 0xC0C0C0, 0xC0C0C0};
    int32_t zoneOn = 0;
    platform::ui::COLORREF zoneColor = 0x66FFFF;
};
