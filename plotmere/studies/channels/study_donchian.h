#pragma once

#include <cstdint>
#include <string>

#include "plotmere/studies/base/band_study.h"
#include "plotmere/studies/base/recorded_study.h"

class StudyRecord;

// "Donchian Channels" (32817): over the prices, the highest high ("Upper")
// and the lowest low ("Lower") of the `length` bars up to and including each
// bar, and their mean ("Mid", main), all shifted `offset` bars forward. It
// reads the high at its selected output (1, the price study's "High") and
// the low at the input study's output 2. At every calculation the three take
// the titles "DCUpper(length,offset)", "DCLower(...)" and "DCMid(...)". Rows
// "DC"; the channels and the midpoint are drawn, reported and labelled as
// they show; the range takes the band rule's Envelope form.
class CStudyDonchian final : public RecordedStudy<CStudyDonchian, CBandStudy> {
public:
    static constexpr int32_t kCommand = 32817;
    static constexpr int32_t kTagLength = 133;
    static constexpr int32_t kTagOffset = 145;
    static constexpr int32_t kTagShowChannels = 185;
    static constexpr int32_t kTagShowMidpoint = 186;

    enum Output : int32_t { kUpper, kLower, kMid };

    CStudyDonchian(CStudy* input, CChartData* chart, int32_t id);

    // Nothing until the input study has high and low and the high length +
    // offset values; then from the last computed bar, the input bar i at
    // output bar i + offset.
    void Calculate() override;
    // CDlgPropDonchian: scale flags, length, offset, the two show flags, the
    // three styles.
    int32_t EditProperties(CStudyInputList& inputs) override;
    // "DC(length,offset)".
    void GetTitle(std::string& title) const override;
    // The common items, 133 length, 145 offset, 185 show channels, 186 show
    // midpoint; the Upper, Lower and Mid styles; the value scale; the drawing
    // tools. No input reference: the input comes back as the price study's
    // high.
    static const StudyRecord& Record();

    int32_t length = 20;
    int32_t offset = 0;
    int32_t showChannels = 1;
    int32_t showMidpoint = 0;

private:
    Shown ShownLines() const override { return {showChannels != 0, showMidpoint != 0}; }
    // "(length,offset)".
    std::string Parameters() const;
};
