#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/studies/base/recorded_study.h"
#include "plotmere/studies/base/study.h"
#include "plotmere/studies/base/study_drawing.h"

class StudyRecord;

// "Williams %R (W%R)" (32835): where the close (the input study's main
// output, the price study's "Close", unless another is chosen) lies within the high-low range
// (outputs 1 and 2) of `length` bars: 100 - R from 0 to 100 when inverted (the default), else -R
// from -100 to 0, in a pane of its own with two reference levels. Output "WPR" (main).
class CStudyWilliamsR final : public RecordedStudy<CStudyWilliamsR, CStudy> {
public:
    static constexpr int32_t kCommand = 32835;
    static constexpr int32_t kTagLength = 133;
    static constexpr int32_t kTagInverted = 168;

    CStudyWilliamsR(CStudy* input, CChartData* chart, int32_t id);

    // Nothing until the input study has high, low and close and the close
    // `length` values; then from the last computed bar.
    void Calculate() override;
    // The levels by their display mode (at -lower and -upper when not
    // inverted, so -20 and -80 by default), then "WPR"; nothing while "WPR"
    // is empty.
    void Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
              const CPriceScaleWnd& scale, const CTimeScale& timeScale) override;
    // 0 to 100 when inverted, else -100 to 0; with the label flag the value
    // at the last visible bar.
    void ComputeValueRange(int32_t firstBar, int32_t lastBar) override;
    // One row "W%R" in the value format (102).
    void AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) override;
    int32_t GetValueFormat() const override { return 102; }
    // CDlgPropWilliamsR: scale flags, length, inverted flag, style, levels.
    int32_t EditProperties(CStudyInputList& inputs) override;
    // "W%R(length)".
    void GetTitle(std::string& title) const override;
    platform::ui::COLORREF GetColor() const override { return style.m_penColor; }
    // The common items, 133 length, 132 display mode, 147-150 levels, 168
    // inverted; the style; the value scale; the drawing tools; the input
    // reference. A record without it reads the price study's close.
    static const StudyRecord& Record();
    // The same %R over the previous source's high, low and close.
    std::unique_ptr<CScriptSource> CreateScriptSource(CScriptSource& previous) override;

    int32_t length = 14;
    int32_t inverted = 1;
    LevelDisplay levels{LevelDisplay::kLinesAndShading, 80.0, 20.0, 0x000080, 0x808000};
    CPlotStyle style;

private:
    // The levels where they are drawn: mirrored below 0 when not inverted.
    LevelDisplay DrawnLevels() const;
};
