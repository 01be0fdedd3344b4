#pragma once

#include <cstdint>
#include <string>

#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/studies/base/recorded_study.h"
#include "plotmere/studies/base/study.h"

class StudyRecord;

// "Volume" (32809): the price study's volume in a pane of its own, as a
// histogram or a line. Its output borrows the price study's "Volume" (output
// 4), which it reads even when made without an input: it saves no input, and
// after loading id 0 and index 4 find the price study's volume, as the price
// study always has id 0.
class CStudyVolume final : public RecordedStudy<CStudyVolume, CStudy> {
public:
    static constexpr int32_t kCommand = 32809;
    static constexpr int32_t kHistogram = 1;
    static constexpr int32_t kTagDisplayKind = 132;

    CStudyVolume(CStudy* input, CChartData* chart, int32_t id);

    // Once the input holds a value: the output borrows it, the style's bar
    // colours follow it, the dependents are told.
    void Calculate() override;
    // The histogram (display kind 1) or a line in the style; nothing while
    // the output is empty.
    void Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
              const CPriceScaleWnd& scale, const CTimeScale& timeScale) override;
    // Unless last < 0 or the last computed bar lies before first: a histogram
    // from 0 (the zero line always in range), a line over its values alone,
    // widened by first .. last; with the label flag the value at min(last,
    // count - 1) in the style colour.
    void ComputeValueRange(int32_t firstBar, int32_t lastBar) override;
    // One row "Vol", format 0, in the style colour.
    void AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) override;
    int32_t GetValueFormat() const override { return 0; }
    // CDlgPropVolume: the scale flags, the display kind and the style.
    int32_t EditProperties(CStudyInputList& inputs) override;
    void GetTitle(std::string& title) const override { title = "Volume"; }
    platform::ui::COLORREF GetColor() const override { return style.m_penColor; }
    // Items 198, 177, 178, 224, 132; the style; the value scale; the drawing
    // tools. No input group.
    static const StudyRecord& Record();
    // Also lets go of the borrowed buffer, which a new series may have freed.
    void ResetCalculation() override;

    // 1 a histogram, anything else a line.
    int32_t displayKind = kHistogram;
    CPlotStyle style;

private:
    void EmptyOutput();
};
