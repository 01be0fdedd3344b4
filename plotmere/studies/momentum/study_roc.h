#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/studies/base/interval_study.h"
#include "plotmere/studies/base/recorded_study.h"
#include "plotmere/studies/base/study_drawing.h"

class StudyRecord;

// "Rate of Change (ROC) / Momentum (MOM)" (32804): the change of its input
// over `length` bars, in percent (mode 0) or as a difference (mode 1, the
// momentum), in a pane of its own with a zero line and two reference levels.
// Outputs "ROC" (main, titled with the study's title) and "STACK" (also
// flagged main, as layouts that saved output indexes expect; the index on
// the interval's bars when the study has an interval of its own).
class CStudyROC : public RecordedStudy<CStudyROC, CIntervalStudy> {
public:
    static constexpr int32_t kCommand = 32804;
    static constexpr int32_t kRateOfChange = 0;
    static constexpr int32_t kMomentum = 1;
    static constexpr int32_t kTagLength = 133;
    static constexpr int32_t kTagMode = 238;
    static constexpr int32_t kTagZeroLineColor = 335;

    enum Output : int32_t { kROC, kStack };

    CStudyROC(CStudy* input, CChartData* chart, int32_t id);

    // Nothing until the input holds `length` values; then from the last
    // computed bar.
    void CalculateBuiltIn() override;
    // On the interval's bars into "STACK", mapped onto "ROC".
    void CalculateFromSources() override;
    // "ROC(input output,length)" or "MOM(input output,length)".
    void FormatTitle(std::string& title) const override;
    // The zero line, the levels by their display mode, then "ROC"; nothing
    // while "ROC" is empty.
    void Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
              const CPriceScaleWnd& scale, const CTimeScale& timeScale) override;
    // Form B over "ROC".
    void ComputeValueRange(int32_t firstBar, int32_t lastBar) override;
    // One row "ROC" or "MOM" by the mode, in the value format.
    void AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) override;
    // 2 for the momentum, 102 (percent) for the rate of change.
    int32_t GetValueFormat() const override { return mode == kMomentum ? 2 : 102; }
    // CDlgPropROC: input, scale flags, length, mode, levels, zero line
    // colour, style, interval.
    int32_t EditProperties(CStudyInputList& inputs) override;
    platform::ui::COLORREF GetColor() const override { return style.m_penColor; }
    // The common items, 133 length, 238 mode, 132 display mode, 147-150
    // levels, 335 zero line colour, 103 interval; the style; the value
    // scale; the input reference; the drawing tools.
    // Virtual: the adjusted study extends it.
    virtual const StudyRecord& Record() const;
    // The same change over the previous source's field.
    std::unique_ptr<CScriptSource> CreateScriptSource(CScriptSource& previous) override;

    int32_t length = 18;
    int32_t mode = kRateOfChange;
    LevelDisplay levels{LevelDisplay::kNone, 10.0, -10.0, 0xC0C0C0, 0xC0C0C0};
    platform::ui::COLORREF zeroLineColor = 0;
    CPlotStyle style;

protected:
    // The data-window row's name: "ROC" or "MOM".
    virtual const char* RowName() const;
    // The adjusted study's offset, which its dialog edits too; null here.
    virtual int32_t* AdjustedOffset() { return nullptr; }
};
