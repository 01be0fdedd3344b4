#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "plotmere/core/series/no_value.h"
#include "plotmere/studies/base/bounded_line_study.h"
#include "plotmere/studies/base/recorded_study.h"

class StudyRecord;

// "RSI" (32801): the relative strength index of its input (the input study's
// main output unless another is chosen: the price study's "Close", a
// MACD's "MACD") over `length` bars, in a pane of
// its own between 0 and 100 with two reference levels (CBoundedLineStudy).
// Output "RSI" (main, its one report row, format 2), which takes the study's
// title at every calculation; on an interval of its own the hidden "SRSR"
// holds the index on the interval's bars.
class CStudyRSI final : public RecordedStudy<CStudyRSI, CBoundedLineStudy> {
public:
    static constexpr int32_t kCommand = 32801;
    static constexpr int32_t kTagLength = 133;

    enum Output : int32_t { kRSI, kSourceRSI };

    CStudyRSI(CStudy* input, CChartData* chart, int32_t id);

    // Nothing until the input holds `length` values; then the index from the
    // last computed bar, Wilder's averages carried between calculations.
    void CalculateBuiltIn() override;
    // The index on the interval's bars into "SRSR", mapped onto "RSI".
    void CalculateFromSources() override;
    // "RSI(length)".
    void FormatTitle(std::string& title) const override;
    // CDlgPropRSI: scale flags, length, levels, style, interval.
    int32_t EditProperties(CStudyInputList& inputs) override;
    // The common items, 132 display mode, 133 length, 147-150 levels, 103
    // interval; the style; the value scale; the drawing tools; the input
    // reference. A record without it reads the price study's close.
    static const StudyRecord& Record();
    // The same index over the previous source's field.
    std::unique_ptr<CScriptSource> CreateScriptSource(CScriptSource& previous) override;

    int32_t length = 14;

private:
    // Wilder's averages of gains and losses as the last run left them.
    double m_avgGain = kNoValue;
    double m_avgLoss = 0.0;
};
