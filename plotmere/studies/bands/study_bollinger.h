#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "plotmere/studies/base/band_study.h"
#include "plotmere/studies/base/recorded_study.h"

class StudyRecord;

// "Bollinger Bands" (32811): over the prices, the simple average of its
// input over `length` bars ("Basis", main) and `width` sample standard
// deviations above and below it ("Upper" and "Lower", the bands). At every
// calculation the three take the titles "BBUpper(input output,length,width)",
// "BBLower(...)" and "BBMA(...)". Rows "BB"; the basis is drawn and
// reported only while it shows, but always labelled.
class CStudyBollinger final : public RecordedStudy<CStudyBollinger, CBandStudy> {
public:
    static constexpr int32_t kCommand = 32811;
    static constexpr int32_t kTagLength = 133;
    static constexpr int32_t kTagWidth = 173;
    static constexpr int32_t kTagShowBasis = 154;

    enum Output : int32_t { kUpper, kLower, kBasis };

    CStudyBollinger(CStudy* input, CChartData* chart, int32_t id);

    // Nothing until the input holds `length` values; then from the last
    // computed bar.
    void Calculate() override;
    // CDlgPropBollinger: input, scale flags, length, width, show basis, the
    // three styles.
    int32_t EditProperties(CStudyInputList& inputs) override;
    // "BB(input output,length,width)".
    void GetTitle(std::string& title) const override;
    platform::ui::COLORREF GetColor() const override { return middleStyle.m_penColor; }
    // The common items, 133 length, 173 width, 154 show basis; the Basis,
    // Upper and Lower styles; the value scale; the input reference (146 in
    // the item group is the input's output index); the drawing tools.
    static const StudyRecord& Record();
    // The same bands over the previous source's field (CScriptBolBndSource).
    std::unique_ptr<CScriptSource> CreateScriptSource(CScriptSource& previous) override;

    int32_t length = 20;
    double width = 2.0;
    int32_t showBasis = 1;

private:
    Shown ShownLines() const override { return {.middle = showBasis != 0}; }
    // "input output,length,width", the inside of the title and retitles.
    std::string Parameters() const;
};
