#pragma once

#include <cstdint>
#include <string>

#include "plotmere/studies/base/recorded_study.h"
#include "plotmere/studies/two_input/two_input_line_study.h"

class StudyRecord;

// "Spreader" (32834): two inputs as a pair (CalcPairValueSeries): each taken
// times its multiplier, as its base-10 logarithm when its flag is set, and
// divided (mode 0) or subtracted (mode 1). Output "Spread" (main), named as
// the title.
class CStudySpreader final : public RecordedStudy<CStudySpreader, CTwoInputLineStudy> {
public:
    static constexpr int32_t kCommand = 32834;
    static constexpr int32_t kTagMultiplierOne = 253;
    static constexpr int32_t kTagMultiplierTwo = 254;
    static constexpr int32_t kTagLogOne = 255;
    static constexpr int32_t kTagLogTwo = 256;
    static constexpr int32_t kTagMode = 132;
    static constexpr int32_t kRatio = 0;
    static constexpr int32_t kDifference = 1;

    CStudySpreader(CStudy* input, CChartData* chart, int32_t id);

    // Nothing until both series have a bar; then from the last computed bar
    // over series one's bars.
    void Calculate() override;
    // CDlgPropSpreader: scale flags, both inputs, multipliers, logarithm
    // flags, mode, the band group, the style.
    int32_t EditProperties(CStudyInputList& inputs) override;
    // "Spread(series one / series two)", '-' for the difference.
    void GetTitle(std::string& title) const override;
    // The common items, 253, 254, 255, 256, 132, the bands and display type;
    // the style; the value scale; both inputs' references; the drawing tools.
    static const StudyRecord& Record();

    double multiplierOne = 1.0;
    double multiplierTwo = 1.0;
    int32_t logOne = 0;
    int32_t logTwo = 0;
    int32_t mode = kRatio;
};
