#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "plotmere/core/math/parabolic_sar.h"
#include "plotmere/studies/base/line_study.h"
#include "plotmere/studies/base/recorded_study.h"

class StudyRecord;

// "Parabolic SAR" (32819): the stop-and-reverse points of its input's high
// and low, drawn over the prices as markers (pen style 5: no line; blue
// circles of size 5). It reads the high at output 1 and the low at
// output 2 of its input (the price study's "High" and "Low"); its acceleration
// factor starts at `start` and grows by `increment` on each new extreme up to
// `maximum`. One output "PSAR" (main), titled "PSAR(start,maximum,increment)"
// at every calculation.
class CStudyPSAR final : public RecordedStudy<CStudyPSAR, CLineStudy> {
public:
    static constexpr int32_t kCommand = 32819;
    static constexpr int32_t kTagStart = 190;
    static constexpr int32_t kTagMaximum = 189;
    static constexpr int32_t kTagIncrement = 191;

    CStudyPSAR(CStudy* input, CChartData* chart, int32_t id);

    // From the first bar on, from the last computed bar; nothing on an input
    // without a high and a low.
    void Calculate() override;
    // Form B over "PSAR".
    void ComputeValueRange(int32_t firstBar, int32_t lastBar) override;
    // One row "PSAR" in the value format.
    void AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) override;
    int32_t GetValueFormat() const override { return 4; }
    // CDlgPropPSAR: scale flags, start, maximum, increment, style.
    int32_t EditProperties(CStudyInputList& inputs) override;
    // "Parabolic SAR(start,maximum,increment)".
    void GetTitle(std::string& title) const override;
    // The common items, 190 start, 189 maximum, 191 increment; the style; the
    // value scale; the drawing tools.
    static const StudyRecord& Record();
    // The same points over the previous source's high and low
    // (CScriptPSARSource).
    std::unique_ptr<CScriptSource> CreateScriptSource(CScriptSource& previous) override;

    double start = 0.02;
    double maximum = 0.2;
    double increment = 0.02;

private:
    // "start,maximum,increment".
    std::string Factors() const;

    // The running values before the last bar, for the next calculation to
    // resume from; meaningful only with the last computed bar.
    PSARState m_state;
};
