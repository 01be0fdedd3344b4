#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "plotmere/core_ui/styles/fan_level.h"
#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/studies/base/recorded_study.h"
#include "plotmere/studies/base/study.h"
#include "plotmere/studies/overlays/asrl_walk.h"

class StudyRecord;
namespace plot {
struct PlotContext;
}

// "Auto Support/Resistance Lines (ASRL)" (32836): trend segments from the
// extremes of its input (any study output) to the opposite extremes that
// follow, found by thresholds or by pivots (CAsrlWalk), drawn over the input
// as lines, boxes and fan lines. No outputs; the segments are not saved.
class CStudyASRL final : public RecordedStudy<CStudyASRL, CStudy> {
public:
    static constexpr int32_t kCommand = 32836;
    static constexpr int32_t kTagMethod = 132;
    static constexpr int32_t kTagUpper = 147;
    static constexpr int32_t kTagLower = 148;
    static constexpr int32_t kTagStrength = 242;
    static constexpr int32_t kTagLastOnly = 257;
    static constexpr int32_t kTagLastCount = 131;
    static constexpr int32_t kTagBoxes = 258;
    static constexpr int32_t kTagTrendLine = 259;
    static constexpr int32_t kPivots = 0;
    static constexpr int32_t kThresholds = 1;
    // The widest pivot range a layout may hold, as the dialog allows.
    static constexpr int32_t kLargestStrength = 100;

    CStudyASRL(CStudy* input, CChartData* chart, int32_t id);

    // The segments of the input's selected output by the method, resumed
    // from the last computed bar (a change of method or its values walks
    // again from bar 0); none without an input.
    void Calculate() override;
    // The segments (all, or the last n): the trend line, the box in the up
    // or down style, and per shown fan level its line across the box and
    // its fan line from the segment's start to the scale's top (rising) or
    // bottom (falling). A fan line with no slope, or of a segment one pixel
    // column wide, has no end and is not drawn.
    void Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
              const CPriceScaleWnd& scale, const CTimeScale& timeScale) override;
    // From the empty range, both values of every segment whose bars overlap
    // the visible ones.
    void ComputeValueRange(int32_t firstBar, int32_t lastBar) override;
    // No rows.
    void AddReportRows(int32_t, int32_t, CChartData&) override {}
    int32_t GetValueFormat() const override { return 4; }
    platform::ui::COLORREF GetColor() const override { return 0; }
    // CDlgPropASRL: scale flags, input, method and its values, the display
    // flags and styles, a copy of the fan levels.
    int32_t EditProperties(CStudyInputList& inputs) override;
    // "ASRL(input)".
    void GetTitle(std::string& title) const override;
    // The common items, 132 method, 147 upper, 148 lower, 242 strength, 257
    // last only, 131 last count, 258 boxes, 259 trend line; the up box, down
    // box and trend line styles; the fan levels; the value scale; the input
    // reference; the drawing tools.
    static const StudyRecord& Record();
    // Also forgets the segments.
    void ResetCalculation() override;

    const std::vector<AsrlSegment>& Segments() const { return m_walk.Segments(); }

    int32_t method = kThresholds;
    double upper = 80.0;
    double lower = 20.0;
    int32_t strength = 7;
    int32_t lastOnly = 0;
    int32_t lastCount = 1;
    int32_t boxes = 1;
    int32_t trendLine = 1;
    CPlotStyle upBox;
    CPlotStyle downBox;
    CPlotStyle trendStyle;
    CFanLevelList fanLevels = CFanLevelList::Defaults();

private:
    void DrawFanLevels(const plot::PlotContext& ctx, const AsrlSegment& segment, int32_t x1,
                       int32_t x2) const;

    CAsrlWalk m_walk;
    // What the kept walk was made with.
    std::tuple<int32_t, double, double, int32_t> m_walked{-1, 0.0, 0.0, 0};
};
