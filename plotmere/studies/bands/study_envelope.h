#pragma once

#include <cstdint>
#include <string>

#include "plotmere/studies/averages/average_type.h"
#include "plotmere/studies/base/band_study.h"
#include "plotmere/studies/base/recorded_study.h"

class StudyRecord;

// "Envelope" (32818): over the prices, the simple, exponential or weighted
// average of its input over `length` bars ("EnvMA", main) and bands a
// percentage above and below it ("EnvUpper", "EnvLower"), all shifted
// `offset` bars forward, so they run that far past the last price bar. At
// every calculation the three take the titles
// "EnvUpper(input output,length,offset[type],upper%)",
// "EnvLower(...,lower%)" and "EnvMA(input output,length,offset[type])".
// Rows "Env"; the average is drawn and reported only while it shows, but
// always labelled; the range takes the band rule's Envelope form.
class CStudyEnvelope final : public RecordedStudy<CStudyEnvelope, CBandStudy> {
public:
    static constexpr int32_t kCommand = 32818;
    static constexpr int32_t kTagLength = 133;
    static constexpr int32_t kTagOffset = 145;
    static constexpr int32_t kTagType = 132;
    static constexpr int32_t kTagUpperPercent = 187;
    static constexpr int32_t kTagLowerPercent = 188;
    static constexpr int32_t kTagShowAverage = 154;

    enum Output : int32_t { kUpper, kLower, kAverage };

    CStudyEnvelope(CStudy* input, CChartData* chart, int32_t id);

    // Nothing until the input holds length + offset values; then from the
    // last computed bar, the input bar i at output bar i + offset.
    void Calculate() override;
    // CDlgPropEnvelope: input, scale flags, type, length, offset, the two
    // percents, show average, the three styles.
    int32_t EditProperties(CStudyInputList& inputs) override;
    // "ENV(input output,length,offset[type],upper%,lower%)", the type as
    // ",Exp" or ",Wted" (nothing for simple).
    void GetTitle(std::string& title) const override;
    platform::ui::COLORREF GetColor() const override { return middleStyle.m_penColor; }
    // The common items, 133 length, 145 offset, 132 type, 187 and 188 the
    // percents, 154 show average; the EnvUpper, EnvLower and EnvMA styles;
    // the value scale; the input reference (146 in the item group is the
    // input's output index); the drawing tools.
    static const StudyRecord& Record();

    int32_t type = average_type::kSimple;
    int32_t length = 20;
    int32_t offset = 0;
    double upperPercent = 10.0;
    double lowerPercent = 10.0;
    int32_t showAverage = 1;

private:
    Shown ShownLines() const override { return {.middle = showAverage != 0}; }
    // "input output,length,offset[type]", what every title starts with.
    std::string Parameters() const;
};
