#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "plotmere/studies/base/recorded_study.h"
#include "plotmere/studies/momentum/signal_oscillator.h"

class StudyRecord;

// "Ergodic Oscillator" (32821): the bars' close less open against their
// range (the input study's outputs 0 to 2 and the selected one, the price
// study's "Close"), each smoothed over `firstPeriod` and `secondPeriod`
// bars: "EO" (main), "Signal" its average over `signalPeriod` bars and
// "Hist" their difference, in a pane of its own with a zero line.
class CStudyErgodic final : public RecordedStudy<CStudyErgodic, CSignalOscillator> {
public:
    static constexpr int32_t kCommand = 32821;
    static constexpr int32_t kTagFirst = 133;
    static constexpr int32_t kTagSecond = 151;
    static constexpr int32_t kTagSignal = 153;

    CStudyErgodic(CStudy* input, CChartData* chart, int32_t id);

    // Nothing until the input has open, high, low and close and first +
    // second + signal bars; then from the last computed bar. "EO" is titled
    // "EO(first,second)" and "Signal" "EOSignal(signal)".
    void Calculate() override;
    // CDlgPropErgodic: scale flags, periods, three styles, display flags,
    // zero-line colour.
    int32_t EditProperties(CStudyInputList& inputs) override;
    // "EO(first,second,signal)".
    void GetTitle(std::string& title) const override;
    // The common items, 133, 151 and 153 the periods, 196 and 197 the display
    // flags, 335 zero-line colour; the three styles; the value scale; the
    // drawing tools.
    static const StudyRecord& Record();
    // The same oscillator over the previous source's prices.
    std::unique_ptr<CScriptSource> CreateScriptSource(CScriptSource& previous) override;

    int32_t firstPeriod = 32;
    int32_t secondPeriod = 5;
    int32_t signalPeriod = 5;
};
