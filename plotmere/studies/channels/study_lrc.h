#pragma once

#include <cstdint>
#include <string>

#include "plotmere/studies/base/band_study.h"
#include "plotmere/studies/base/recorded_study.h"

class StudyRecord;

// "Linear Regression Channel (LRC)" (32850): over the prices, the value at
// each bar of the least-squares line through its input's last `length` bars
// ("LinReg", main), and channels at multiples of that line's standard error
// above ("LRUpper") and below ("LRLower"; the lower multiple is negative for
// a channel below the line). Rows "LRUpper", "LineReg" and "LRLower"; the
// lines are drawn, reported and labelled as they show, but the range takes
// the channels even when they are hidden (the band rule's Envelope form).
class CStudyLRC final : public RecordedStudy<CStudyLRC, CBandStudy> {
public:
    static constexpr int32_t kCommand = 32850;
    static constexpr int32_t kTagLength = 133;
    static constexpr int32_t kTagUpperDeviations = 147;
    static constexpr int32_t kTagLowerDeviations = 148;
    static constexpr int32_t kTagShowRegression = 186;
    static constexpr int32_t kTagShowChannels = 185;

    enum Output : int32_t { kUpper, kLower, kRegression };

    CStudyLRC(CStudy* input, CChartData* chart, int32_t id);

    // Nothing until the input holds `length` values; then from the last
    // computed bar.
    void Calculate() override;
    // CDlgPropLRC: input, scale flags, length, the two multiples, the two
    // show flags, the three styles.
    int32_t EditProperties(CStudyInputList& inputs) override;
    // "LRC(length)".
    void GetTitle(std::string& title) const override;
    // The common items, 133 length, 147 and 148 the multiples, 186 show
    // regression, 185 show channels; the LRUpper, LRLower and LinReg styles;
    // the value scale; the drawing tools; the input reference.
    static const StudyRecord& Record();

    int32_t length = 14;
    double upperDeviations = 2.0;
    double lowerDeviations = -2.0;
    int32_t showRegression = 1;
    int32_t showChannels = 1;

private:
    Shown ShownLines() const override { return {showChannels != 0, showRegression != 0}; }
};
