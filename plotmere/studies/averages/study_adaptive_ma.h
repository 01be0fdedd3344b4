#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "plotmere/studies/base/line_study.h"
#include "plotmere/studies/base/recorded_study.h"

class StudyRecord;

// "Adaptive Moving Average" (32806): the adaptive average of its input over
// `length` bars, moving between its fastest and slowest factors by the
// market's efficiency, drawn over the prices. Output "AMA" (main), which
// takes the study's title at every calculation.
class CStudyAdaptiveMA final : public RecordedStudy<CStudyAdaptiveMA, CLineStudy> {
public:
    static constexpr int32_t kCommand = 32806;
    static constexpr int32_t kTagLength = 133;
    static constexpr int32_t kTagFast = 171;
    static constexpr int32_t kTagSlow = 172;

    CStudyAdaptiveMA(CStudy* input, CChartData* chart, int32_t id);

    // Nothing until the input holds more than length values; then the
    // average from the last computed bar.
    void Calculate() override;
    // Form B over "AMA".
    void ComputeValueRange(int32_t firstBar, int32_t lastBar) override;
    // One row "AMA", format 4.
    void AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) override;
    int32_t GetValueFormat() const override { return 4; }
    // CDlgPropAdaptiveMA: scale flags, input, length, fastest, slowest, style.
    int32_t EditProperties(CStudyInputList& inputs) override;
    // "AMA(input output,length,fast,slow)".
    void GetTitle(std::string& title) const override;
    // The common items, 133 length, 171 fast, 172 slow; the style; the value
    // scale; the input reference; the drawing tools.
    static const StudyRecord& Record();
    std::unique_ptr<CScriptSource> CreateScriptSource(CScriptSource& previous) override;

    int32_t length = 9;
    int32_t fast = 2;
    int32_t slow = 30;
};
