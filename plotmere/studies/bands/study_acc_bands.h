#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "plotmere/studies/base/band_study.h"
#include "plotmere/studies/base/recorded_study.h"

class StudyRecord;

// "Acceleration Bands" (32824): over the prices, the means over `length`
// bars of each bar's high and low widened by twice its relative range
// ("Upper", "Lower") and of the close ("Mid", main). It reads the high and
// low at the input study's outputs 1 and 2 and the close at output 3, the
// price study's. At every calculation the three take the titles
// "ABUpper(length)", "ABLower(length)" and "ABMid(length)". Rows "AB"; the
// bands and the midpoint are drawn, reported and labelled as they show.
class CStudyAccBands final : public RecordedStudy<CStudyAccBands, CBandStudy> {
public:
    static constexpr int32_t kCommand = 32824;
    static constexpr int32_t kTagLength = 133;
    static constexpr int32_t kTagShowBands = 185;
    static constexpr int32_t kTagShowMidpoint = 186;

    enum Output : int32_t { kUpper, kLower, kMid };

    CStudyAccBands(CStudy* input, CChartData* chart, int32_t id);

    // Nothing until the input study has high, low and close and the close
    // `length` values; then from the last computed bar.
    void Calculate() override;
    // CDlgPropAccBands: scale flags, length, the two show flags, the three
    // styles.
    int32_t EditProperties(CStudyInputList& inputs) override;
    // "AB(length)".
    void GetTitle(std::string& title) const override;
    // The common items, 133 length, 185 show bands, 186 show midpoint; the
    // Upper, Lower and Mid styles; the value scale; the drawing tools. No
    // input reference: the input comes back as the price study's close.
    static const StudyRecord& Record();
    // The same bands over the previous source's high, low and close
    // (CScriptAccBndSource).
    std::unique_ptr<CScriptSource> CreateScriptSource(CScriptSource& previous) override;

    int32_t length = 20;
    int32_t showBands = 1;
    int32_t showMidpoint = 1;

private:
    Shown ShownLines() const override { return {showBands != 0, showMidpoint != 0}; }
};
