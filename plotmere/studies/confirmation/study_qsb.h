#pragma once

#include <cstdint>
#include <string>

#include "plotmere/core_ui/styles/box_style.h"
#include "plotmere/studies/base/recorded_study.h"
#include "plotmere/studies/base/study.h"
#include "plotmere/studies/confirmation/shadow_boxes.h"

class StudyRecord;

// "Quenlor Shadow Box" (32837): boxes over the prices where the N bars after
// a bar engulf the range of the N bars up to it (or, reversed, are engulfed
// by it), read from the input study's high and low (outputs 1 and 2). An
// overlay without outputs, rows or labels; each box is drawn as four
// rectangles in the "Back", "Front", "High" and "Low" box styles.
class CStudyQSB final : public RecordedStudy<CStudyQSB, CStudy> {
public:
    static constexpr int32_t kCommand = 32837;
    static constexpr int32_t kTagLength = 133;
    static constexpr int32_t kTagReverse = 260;
    static constexpr int32_t kTagLastOnly = 257;
    static constexpr int32_t kTagLastCount = 131;
    static constexpr int32_t kTagFilterOverlaps = 215;
    static constexpr int32_t kTagKeepLast = 261;

    CStudyQSB(CStudy* input, CChartData* chart, int32_t id);

    // The boxes of every bar from N - 1 to the one before the last, by the
    // rules (ShadowBoxList: only the boxes that reach the bars since the last
    // computed bar are rebuilt). None until the input has N + 1 bars.
    void Calculate() override;
    // The boxes emptied with the outputs.
    void ResetCalculation() override;
    // Every box near the visible bars (or, with lastOnly, of the last
    // lastCount boxes) as four filled, outlined rectangles: the windows' x
    // from the time scale, each right edge at the bar after the window's
    // end, each bottom edge one pixel below its value's y. The device
    // context's pen and brush are as they were afterwards.
    void Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
              const CPriceScaleWnd& scale, const CTimeScale& timeScale) override;
    // The highs and lows of every box window that overlaps the visible bars;
    // the empty range without one.
    void ComputeValueRange(int32_t firstBar, int32_t lastBar) override;
    // No rows.
    void AddReportRows(int32_t, int32_t, CChartData&) override {}
    int32_t GetValueFormat() const override { return 4; }
    platform::ui::COLORREF GetColor() const override { return 0; }
    // CDlgPropQSB: scale flags, N, the reverse, last-only and filter
    // choices, the four box styles.
    int32_t EditProperties(CStudyInputList& inputs) override;
    // "QSB(N)", then "Rev" when reversed.
    void GetTitle(std::string& title) const override;
    // The common items (the scale flags its dialog edits among them), 133
    // N, 260, 257, 131, 215, 261; the four box styles; the value scale; the
    // drawing tools.
    static const StudyRecord& Record();

    const ShadowBoxList& Boxes() const { return m_boxes; }

    int32_t length = 4;
    int32_t reverse = 0;
    int32_t lastOnly = 0;
    int32_t lastCount = 1;
    int32_t filterOverlaps = 0;
    int32_t keepLast = 0;
    CBoxStyle backStyle;
    CBoxStyle frontStyle;
    CBoxStyle highStyle;
    CBoxStyle lowStyle;

private:
    ShadowBoxRules Rules() const;

    ShadowBoxList m_boxes;
};
