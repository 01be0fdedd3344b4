#pragma once

#include <cstdint>
#include <string>

#include "plotmere/studies/base/recorded_study.h"
#include "plotmere/studies/two_input/two_input_line_study.h"

class StudyRecord;

// "BAT" (32851): the difference of two stochastics, each of one input over
// its own length (CalcQNSSeries): the high and low of each come from its
// input study's outputs flagged as the high and the low field, else from the
// series itself, and either may be inverted (100 - %K). Output "BAT" (main),
// named as the title.
class CStudyBAT final : public RecordedStudy<CStudyBAT, CTwoInputLineStudy> {
public:
    static constexpr int32_t kCommand = 32851;
    static constexpr int32_t kTagLengthOne = 133;
    static constexpr int32_t kTagLengthTwo = 151;
    static constexpr int32_t kTagInvertOne = 168;
    static constexpr int32_t kTagInvertTwo = 352;

    CStudyBAT(CStudy* input, CChartData* chart, int32_t id);

    // Nothing until series one has length one bars and series two length two;
    // then from the last computed bar over series one's bars.
    void Calculate() override;
    // CDlgPropBAT: scale flags, both inputs with their lengths and invert
    // flags, the band group, the style.
    int32_t EditProperties(CStudyInputList& inputs) override;
    // "BAT(series one series two)".
    void GetTitle(std::string& title) const override;
    // The common items, 133, 151, 168, 352, the bands and display type; the
    // style; the value scale; both inputs' references; the drawing tools.
    static const StudyRecord& Record();

    int32_t lengthOne = 7;
    int32_t lengthTwo = 7;
    int32_t invertOne = 0;
    int32_t invertTwo = 0;
};
