#pragma once

#include <cstdint>
#include <string>

#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/studies/base/recorded_study.h"
#include "plotmere/studies/base/study.h"
#include "plotmere/studies/base/study_drawing.h"

class StudyRecord;

// "Aroon" (32849): how many bars ago the highest high ("AroonHigh", main)
// and the lowest low ("AroonLow") of the input study's last `period` bars
// (outputs 1 and 2) lie, from 0 to 100, in a pane of its own with two
// reference levels.
class CStudyAroon final : public RecordedStudy<CStudyAroon, CStudy> {
public:
    static constexpr int32_t kCommand = 32849;
    static constexpr int32_t kTagPeriod = 133;

    enum Output : int32_t { kHigh, kLow };

    CStudyAroon(CStudy* input, CChartData* chart, int32_t id);

    // Nothing until the input has high and low and `period` bars; then from
    // the last computed bar.
    void Calculate() override;
    // The levels by their display mode (both lines shaded), then both lines;
    // nothing before the first calculation.
    void Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
              const CPriceScaleWnd& scale, const CTimeScale& timeScale) override;
    // Always 0 to 100; labels for both lines at the last visible computed
    // bar.
    void ComputeValueRange(int32_t firstBar, int32_t lastBar) override;
    // Rows "AroonHigh" and "AroonLow", format 4.
    void AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) override;
    int32_t GetValueFormat() const override { return 4; }
    // CDlgPropAroon: scale flags, display mode, period, levels, two styles.
    int32_t EditProperties(CStudyInputList& inputs) override;
    // "Aroon(period)".
    void GetTitle(std::string& title) const override;
    platform::ui::COLORREF GetColor() const override { return highStyle.m_penColor; }
    // The common items, 132 display mode, 133 period, 147-150 levels; the two
    // styles; the value scale; the drawing tools.
    static const StudyRecord& Record();

    int32_t period = 25;
    LevelDisplay levels{LevelDisplay::kLines, 70.0, 30.0, 0x008000, 0x000080};
    CPlotStyle highStyle;
    CPlotStyle lowStyle;
};
