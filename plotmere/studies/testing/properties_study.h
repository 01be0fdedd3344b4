#pragma once

#include <cstdint>
#include <string>

#include "plotmere/studies/testing/test_studies.h"

namespace study_kit {

// A study with everything a real one edits and saves: an input, two styles,
// an interval, a length, a double, a display mode, two levels with their
// colours, a pivot strength and a value format; saved in a declared record
// (a trailing style after the input reference, as some studies have) and
// edited in PropertiesDialog through the shared EditProperties frame.
// "Line" (main) is the simple average of the input, "Band" the line plus the
// shift; on another interval both come from the interval's bars.
// parameter: the length.
class PropertiesStudy final : public KitStudy<CIntervalStudy> {
public:
    static constexpr int32_t kTagLength = 133;
    static constexpr int32_t kTagShift = 173;
    static constexpr int32_t kTagDisplayMode = 132;
    static constexpr int32_t kTagUpperLevel = 147;
    static constexpr int32_t kTagLowerLevel = 148;
    static constexpr int32_t kTagUpperColor = 149;
    static constexpr int32_t kTagLowerColor = 150;
    static constexpr int32_t kTagStrength = 242;
    static constexpr int32_t kTagValueFormat = 244;

    PropertiesStudy(CStudy* input, CChartData* chart, int32_t id);

    void CalculateBuiltIn() override;
    void CalculateFromSources() override;
    void FormatTitle(std::string& title) const override;
    void GetTitle(std::string& title) const override { CIntervalStudy::GetTitle(title); }
    int32_t GetValueFormat() const override { return valueFormat; }
    int32_t EditProperties(CStudyInputList& inputs) override;

    double shift = 1.5;
    int32_t displayMode = 3;
    double upperLevel = 70.0;
    double lowerLevel = 30.0;
    platform::ui::COLORREF upperColor = 0x00FF00;
    platform::ui::COLORREF lowerColor = 0x0000FF;
    int32_t strength = 7;
    int32_t valueFormat = 2;
    // `style` (the kit's) draws "Line"; this one "Band".
    CPlotStyle bandStyle;

private:
    const char* Name() const override { return "Kit"; }
    const StudyRecord& Record() const override;
};

}  // namespace study_kit
