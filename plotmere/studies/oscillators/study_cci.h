#pragma once

#include <cstdint>
#include <string>

#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/studies/base/recorded_study.h"
#include "plotmere/studies/base/study.h"
#include "plotmere/studies/base/study_drawing.h"

class StudyRecord;

// "Commodity Channel Index (CCI)" (32846): how far its input lies from its
// simple average over `length` bars, in units of 0.015 mean deviations, in a
// pane of its own with two reference levels. Made on an input it reads the
// input's "AvgHLC" where there is one, else the main output; made for
// loading, output 5 (the price study's "AvgHLC"). Outputs "MA" (hidden, the
// average) and "CCI" (main).
class CStudyCCI final : public RecordedStudy<CStudyCCI, CStudy> {
public:
    static constexpr int32_t kCommand = 32846;
    static constexpr int32_t kTagLength = 133;

    enum Output : int32_t { kAverage, kCCI };

    CStudyCCI(CStudy* input, CChartData* chart, int32_t id);

    // Nothing until the input holds `length` values; then from the last
    // computed bar.
    void Calculate() override;
    // The levels by their display mode, then "CCI"; nothing before the first
    // calculation.
    void Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
              const CPriceScaleWnd& scale, const CTimeScale& timeScale) override;
    // The computed range of "CCI" with its label.
    void ComputeValueRange(int32_t firstBar, int32_t lastBar) override;
    // One row "CCI", format 4.
    void AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) override;
    int32_t GetValueFormat() const override { return 4; }
    // CDlgPropCCI: input, scale flags, levels, length, style.
    int32_t EditProperties(CStudyInputList& inputs) override;
    // "CCI(input output,length)".
    void GetTitle(std::string& title) const override;
    platform::ui::COLORREF GetColor() const override { return style.m_penColor; }
    // The common items, 132 display mode, 133 length, 147-150 levels; the
    // style; the value scale; the drawing tools; then the input reference
    // {137, 198}, which older layouts lack (they load with the price study's
    // "AvgHLC"). The dialog lets the input be any study's output, which a
    // layout without the reference would lose.
    static const StudyRecord& Record();

    int32_t length = 20;
    LevelDisplay levels{LevelDisplay::kLinesAndShading, 100.0, -100.0, 0x008000, 0x000080};
    CPlotStyle style;
};
