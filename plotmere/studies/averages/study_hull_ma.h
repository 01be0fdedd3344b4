#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "plotmere/studies/base/line_study.h"
#include "plotmere/studies/base/recorded_study.h"

class StudyRecord;

// "Hull Moving Average" (32844): the Hull average of its input over
// `length` bars, drawn over the prices. Outputs "HMA" (main, which takes the
// study's title at every calculation) and the hidden "MA", the weighted
// average difference it smooths, never offered as an input.
class CStudyHullMA final : public RecordedStudy<CStudyHullMA, CLineStudy> {
public:
    static constexpr int32_t kCommand = 32844;
    static constexpr int32_t kTagLength = 133;

    CStudyHullMA(CStudy* input, CChartData* chart, int32_t id);

    // Nothing until the input holds more than length values; then both
    // outputs from the last computed bar.
    void Calculate() override;
    // Form B over "HMA".
    void ComputeValueRange(int32_t firstBar, int32_t lastBar) override;
    // One row "HMA", format 4.
    void AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) override;
    int32_t GetValueFormat() const override { return 4; }
    // CDlgPropHullMA: scale flags, input, length, style.
    int32_t EditProperties(CStudyInputList& inputs) override;
    // "HMA(input output,length)".
    void GetTitle(std::string& title) const override;
    // The common items, 133 length; the style; the value scale; the input
    // reference; the drawing tools.
    static const StudyRecord& Record();
    std::unique_ptr<CScriptSource> CreateScriptSource(CScriptSource& previous) override;

    int32_t length = 20;
};
