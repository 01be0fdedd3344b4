#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/studies/base/recorded_study.h"
#include "plotmere/studies/base/study.h"

class StudyRecord;

// "Bow Tie" (32813): three exponential averages of its input, of lengths
// `length1` to `length3`, drawn over the prices. Outputs "BT1" (main), "BT2"
// and "BT3", each titled "BT(input output,its length)" at every
// calculation; rows "BT".
class CStudyBowTie final : public RecordedStudy<CStudyBowTie, CStudy> {
public:
    static constexpr int32_t kCommand = 32813;
    static constexpr int32_t kTagLength1 = 133;
    static constexpr int32_t kTagLength2 = 151;
    static constexpr int32_t kTagLength3 = 181;

    enum Output : int32_t { kBT1, kBT2, kBT3 };

    CStudyBowTie(CStudy* input, CChartData* chart, int32_t id);

    // Nothing until the input holds more values than the longest length;
    // then the three from the last computed bar.
    void Calculate() override;
    // "BT1", "BT2" and "BT3" in their styles; nothing before the first
    // calculation.
    void Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
              const CPriceScaleWnd& scale, const CTimeScale& timeScale) override;
    // The computed range of the three up to min(last visible bar, last
    // computed bar), each labelled there.
    void ComputeValueRange(int32_t firstBar, int32_t lastBar) override;
    // A row "BT" for each average in order, format 4, in its colour.
    void AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) override;
    int32_t GetValueFormat() const override { return 4; }
    // CDlgPropBowTie: input, scale flags, the three lengths and styles.
    int32_t EditProperties(CStudyInputList& inputs) override;
    // "BT(input output,length1,length2,length3)".
    void GetTitle(std::string& title) const override;
    // The common items, 133, 151 and 181 the lengths (never below 1); the
    // three styles; the value scale; the input reference (146 in the item
    // group is the input's output index); the drawing tools.
    static const StudyRecord& Record();

    int32_t length1 = 10;
    int32_t length2 = 20;
    int32_t length3 = 30;
    CPlotStyle style1;
    CPlotStyle style2;
    CPlotStyle style3;

private:
    // The three styles in output order.
    std::array<const CPlotStyle*, 3> Styles() const { return {&style1, &style2, &style3}; }
};
