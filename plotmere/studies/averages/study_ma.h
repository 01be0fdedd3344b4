#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "plotmere/studies/averages/average_type.h"
#include "plotmere/studies/base/line_study.h"
#include "plotmere/studies/base/recorded_study.h"

class StudyRecord;

// "Moving Average" (32800): the simple, exponential or weighted average of
// its input over `length` bars, drawn over the prices and shifted `offset`
// bars forward, so the line runs that far past the last price bar. Output
// "MA" (main), which takes the study's title at every calculation.
class CStudyMA final : public RecordedStudy<CStudyMA, CLineStudy> {
public:
    static constexpr int32_t kCommand = 32800;
    // CalcMASeriesByType's types.
    static constexpr int32_t kSimple = average_type::kSimple;
    static constexpr int32_t kExponential = average_type::kExponential;
    static constexpr int32_t kWeighted = average_type::kWeighted;
    static constexpr int32_t kTagType = 132;
    static constexpr int32_t kTagLength = 133;
    static constexpr int32_t kTagOffset = 145;

    CStudyMA(CStudy* input, CChartData* chart, int32_t id);

    // Nothing until the input holds length + offset values; then the
    // average from the last computed bar, the input bar i at output bar i +
    // offset.
    void Calculate() override;
    // Form A over "MA".
    void ComputeValueRange(int32_t firstBar, int32_t lastBar) override;
    // One row named as the output now is, format 4.
    void AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) override;
    int32_t GetValueFormat() const override { return 4; }
    // CDlgPropMA: scale flags, input, length, offset, type, style.
    int32_t EditProperties(CStudyInputList& inputs) override;
    // "MA(input output,length,offset)" with ",Exp" or ",Wted" before the
    // closing parenthesis for those types.
    void GetTitle(std::string& title) const override;
    // The common items, 132 type, 133 length, 145 offset; the style; the
    // value scale; the input reference; the drawing tools.
    static const StudyRecord& Record();
    // The same average over the previous source's field.
    std::unique_ptr<CScriptSource> CreateScriptSource(CScriptSource& previous) override;

    int32_t type = kSimple;
    int32_t length = 10;
    int32_t offset = 0;
};
