#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "plotmere/studies/base/line_study.h"
#include "plotmere/studies/base/recorded_study.h"

class StudyRecord;

// "Average True Range (ATR)" (32831): the average of the true range of the
// input study's bars (its high and low, outputs 1 and 2, widened to the
// previous close, the selected output) over `period` bars by `method`
// (0 simple, 1 exponential, 2 weighted), written `shift` bars later. Output
// "ATR" (main), which takes the study's title.
class CStudyATR final : public RecordedStudy<CStudyATR, CLineStudy> {
public:
    static constexpr int32_t kCommand = 32831;
    static constexpr int32_t kTagPeriod = 133;
    static constexpr int32_t kTagShift = 145;
    static constexpr int32_t kTagMethod = 132;

    CStudyATR(CStudy* input, CChartData* chart, int32_t id);

    // Nothing until the input has high, low and close and period + shift
    // bars; then from the last computed bar, the output reaching shift bars
    // past the last bar.
    void Calculate() override;
    // Form A over "ATR".
    void ComputeValueRange(int32_t firstBar, int32_t lastBar) override;
    // One row "ATR", format 4.
    void AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) override;
    int32_t GetValueFormat() const override { return 4; }
    // CDlgPropATR: scale flags, period, shift, method, style.
    int32_t EditProperties(CStudyInputList& inputs) override;
    // "ATR(period,shift)" with ",Exp" or ",Wted" for the exponential and
    // weighted methods.
    void GetTitle(std::string& title) const override;
    // The common items, 133 period, 145 shift, 132 method; the style; the
    // value scale; the drawing tools.
    static const StudyRecord& Record();
    // The same average over the previous source's high, low and close.
    std::unique_ptr<CScriptSource> CreateScriptSource(CScriptSource& previous) override;

    int32_t method = 0;
    int32_t period = 14;
    int32_t shift = 0;
};
