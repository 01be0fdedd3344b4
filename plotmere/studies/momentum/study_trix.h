#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "plotmere/studies/base/recorded_study.h"
#include "plotmere/studies/momentum/signal_oscillator.h"

class StudyRecord;

// "TRIX" (32833): the rate of change in percent of a triple exponential
// average of its input (any output of any study; the input study's main
// output unless another is chosen) over `period` bars, of its base-10
// logarithm when `logarithmic`; "Signal" its average over `signalPeriod`
// bars and "Hist" their difference. With `alternative` the signal is the
// TRIX `signalPeriod` bars earlier. Outputs "TRIX" (main), "Signal" and
// "Hist", in a pane of its own with a zero line.
class CStudyTRIX final : public RecordedStudy<CStudyTRIX, CSignalOscillator> {
public:
    static constexpr int32_t kCommand = 32833;
    static constexpr int32_t kTagPeriod = 133;
    static constexpr int32_t kTagSignalPeriod = 153;
    static constexpr int32_t kTagLogarithmic = 201;
    static constexpr int32_t kTagAlternative = 252;

    CStudyTRIX(CStudy* input, CChartData* chart, int32_t id);

    // Nothing until the input holds 9 x period + 3 x signalPeriod values;
    // then from the last computed bar, the averages carried between
    // calculations. The outputs are titled "TRIX(input,period)",
    // "TRIXSignal(input,period,signal)" and "TRIXDiff(input,period,signal)".
    void Calculate() override;
    // CDlgPropTRIX: scale flags, input, periods, the four flags, three
    // styles, zero-line colour; a new input entry re-binds the study.
    int32_t EditProperties(CStudyInputList& inputs) override;
    // "TRIX(input output,period,signal)"; the input part is empty without an
    // input.
    void GetTitle(std::string& title) const override;
    // The common items, 133 period, 153 signal period, 201 logarithmic, 252
    // alternative, 196 show histogram, 197 show lines, 335 zero-line colour;
    // the three styles; the value scale; the input reference; the drawing
    // tools.
    static const StudyRecord& Record();
    // The same TRIX over the previous source's field.
    std::unique_ptr<CScriptSource> CreateScriptSource(CScriptSource& previous) override;

    int32_t period = 9;
    int32_t signalPeriod = 3;
    int32_t logarithmic = 0;
    int32_t alternative = 0;

private:
    int32_t MinimumBars() const;
};
