#pragma once

#include <cstdint>
#include <string>

#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/studies/base/interval_study.h"
#include "plotmere/studies/base/recorded_study.h"
#include "plotmere/studies/base/study.h"
#include "plotmere/studies/base/study_record.h"
#include "plotmere/studies/base/two_input_study.h"

// Small studies for the studies' tests and benchmarks: plain studies with one
// or two inputs that exercise the base the way real studies do (the calculation frame, resumed
// math with state, retitling, outputs read by index). Each saves and loads
// itself in the common record shape of a study (without its style) and draws
// its main output as a line.

namespace study_kit {

// The shared bodies of the kit's studies over a study base (CStudy or
// CTwoInputStudy).
template <class Base>
class KitStudy : public RecordedStudy<KitStudy<Base>, Base> {
public:
    using RecordedStudy<KitStudy<Base>, Base>::RecordedStudy;

    // The main output as a line in the style (the charts' plot drawing).
    void Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
              const CPriceScaleWnd& scale, const CTimeScale& timeScale) override;
    // Range form A over the main output.
    void ComputeValueRange(int32_t firstBar, int32_t lastBar) override;
    // One row named like the main output, format 2.
    void AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) override;
    int32_t GetValueFormat() const override { return 2; }
    // A scripted dialog: returns dialogResult and, on OK with dialogInput set,
    // re-binds the input to that entry.
    int32_t EditProperties(CStudyInputList& inputs) override;
    // "Name(input output)".
    void GetTitle(std::string& title) const override;
    // The style's colour.
    platform::ui::COLORREF GetColor() const override { return style.m_penColor; }
    // The common record shape with the tag-133 parameter, the value scale,
    // the input reference and the drawing tools.
    virtual const StudyRecord& Record() const;

    // The main output's style.
    CPlotStyle style;
    int32_t dialogResult = 2;
    int32_t dialogInput = -1;
    // The tag-133 parameter every kit study saves.
    int32_t parameter = 0;

protected:
    virtual const char* Name() const = 0;
};

// Copies its input from the last computed bar on into "Out": the cheapest
// study, for chains. parameter: the bars it needs before it computes.
class PassThroughStudy final : public KitStudy<CStudy> {
public:
    PassThroughStudy(CStudy* input, CChartData* chart, int32_t id, int32_t minimumBars = 1);
    void Calculate() override;

private:
    const char* Name() const override { return "Pass"; }
};

// The exponential average of its input (resumed from the last computed bar,
// so its state must carry over ticks exactly), with the style's conditional
// colours; the output takes the study's title at every calculation. On
// another interval it is the same average as a CScriptMASource.
// parameter: the length.
class AverageStudy final : public KitStudy<CStudy> {
public:
    AverageStudy(CStudy* input, CChartData* chart, int32_t id, int32_t length = 5);
    void Calculate() override;
    std::unique_ptr<CScriptSource> CreateScriptSource(CScriptSource& previous) override;

private:
    const char* Name() const override { return "EMA"; }
};

// Reads outputs 1 and 2 of its input by index (high and low of the price
// study): "Mid" the midpoint and "Span" the distance, both where the two are
// present; an input with fewer than three outputs gives nothing.
class MidpointStudy final : public KitStudy<CStudy> {
public:
    MidpointStudy(CStudy* input, CChartData* chart, int32_t id);
    void Calculate() override;

private:
    const char* Name() const override { return "Mid"; }
};

// The simple average of its input, on the chart's bars or on another
// interval: "SMA" (main) on the chart's bars and the hidden "SSMA", the
// average on the interval's own bars that the source path maps onto them.
// The title is "SMA(input output)" with the interval's name after a "-".
// parameter: the length. The interval is saved as tag 103.
class IntervalAverageStudy final : public KitStudy<CIntervalStudy> {
public:
    IntervalAverageStudy(CStudy* input, CChartData* chart, int32_t id, int32_t length = 3,
                         int32_t barInterval = 0);
    void CalculateBuiltIn() override;
    void CalculateFromSources() override;
    void FormatTitle(std::string& title) const override;
    void GetTitle(std::string& title) const override { CIntervalStudy::GetTitle(title); }

private:
    const char* Name() const override { return "SMA"; }
    const StudyRecord& Record() const override;
};

// The second input subtracted from the first, bar by bar, over the first
// input's bars (the way the spreader computes): "Diff".
class DifferenceStudy final : public KitStudy<CTwoInputStudy> {
public:
    DifferenceStudy(CStudy* input, CChartData* chart, int32_t id, CStudy* second = nullptr);
    void Calculate() override;

private:
    const char* Name() const override { return "Diff"; }
    // Both input references.
    const StudyRecord& Record() const override;
};

}  // namespace study_kit
