#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "plotmere/core/series/no_value.h"
#include "plotmere/studies/base/bounded_line_study.h"
#include "plotmere/studies/base/recorded_study.h"

class StudyRecord;

// "Quenlor Fast Momentum (QFM)" (32859): the simple average over
// `averagePeriod` bars of the RSI over `rsiPeriod` bars of the input's
// close, "QFM" (main, its one report row, format 2), between 0 and 100 with
// two reference levels (CBoundedLineStudy); "RSI" holds the index. On an
// interval of its own "RSI" and "QFMTemp" hold the index and its average on
// the interval's bars.
class CStudyQFM final : public RecordedStudy<CStudyQFM, CBoundedLineStudy> {
public:
    static constexpr int32_t kCommand = 32859;
    static constexpr int32_t kTagRSIPeriod = 133;
    static constexpr int32_t kTagAveragePeriod = 151;

    enum Output : int32_t { kRSI, kSourceRSI, kQFM, kSourceQFM };

    CStudyQFM(CStudy* input, CChartData* chart, int32_t id);

    // Nothing until the input holds `rsiPeriod` values; then from the last
    // computed bar, Wilder's averages carried between calculations.
    void CalculateBuiltIn() override;
    // The same on the interval's bars, mapped onto "QFM".
    void CalculateFromSources() override;
    // "QFM(average period,RSI period)".
    void FormatTitle(std::string& title) const override;
    // CDlgPropQFM: scale flags, the levels, both periods (kept at least 1),
    // the style and the interval.
    int32_t EditProperties(CStudyInputList& inputs) override;
    // The common items, 132 display mode, 133 RSI period, 151 average
    // period, 147-150 levels, 103 interval; the style; the value scale; the
    // drawing tools.
    static const StudyRecord& Record();
    // The same average of the index over the previous source's field.
    std::unique_ptr<CScriptSource> CreateScriptSource(CScriptSource& previous) override;

    int32_t averagePeriod = 2;
    int32_t rsiPeriod = 6;

private:
    // The index into `rsi` and its average into `average`, from `start`.
    void CalculateLines(const CSeriesView& input, CSeries& rsi, CSeries& average, int32_t start);

    double m_avgGain = kNoValue;
    double m_avgLoss = 0.0;
};
