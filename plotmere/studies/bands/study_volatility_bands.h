#pragma once

#include <cstdint>
#include <string>

#include "plotmere/studies/base/band_study.h"
#include "plotmere/studies/base/recorded_study.h"

class StudyRecord;

// "Volatility Bands" (32857): over the prices, a double exponential average
// of the typical price (the input as the close, the input study's outputs 1
// and 2 as high and low) with bands at its smoothed deviation above
// ("Upper") and that deviation times the low band adjustment below ("Lower"),
// and the median ("Median", main). Hidden: the seven steps in between. At
// every calculation the three lines take the titles
// "VBUpper(input output,band average,summing period,factor,adjustment)",
// "VBLower(...)" and "VBMed(...)". Rows "VB Upper", "VB Median" and "VB
// Lower".
class CStudyVolatilityBands final : public RecordedStudy<CStudyVolatilityBands, CBandStudy> {
public:
    static constexpr int32_t kCommand = 32857;
    static constexpr int32_t kTagBandAverage = 366;
    static constexpr int32_t kTagSummingPeriod = 367;
    static constexpr int32_t kTagDeviationFactor = 368;
    static constexpr int32_t kTagLowBandAdjustment = 369;
    static constexpr int32_t kMinimumBars = 2;

    enum Output : int32_t {
        kTypicalPrice,
        kMove,
        kAverageMove,
        kSmoothedMove,
        kLowerWidth,
        kEMA1,
        kEMA2,
        kUpper,
        kLower,
        kMedian
    };

    CStudyVolatilityBands(CStudy* input, CChartData* chart, int32_t id);

    // Nothing until the input study has high, low and close and the close 2
    // values; then the whole series (the lines stay empty through bar 3 x
    // band average + 2 x summing period).
    void Calculate() override;
    // CDlgPropVolatilityBands: input, scale flags, the four parameters (the
    // band average and the summing period at least 1), the three styles.
    int32_t EditProperties(CStudyInputList& inputs) override;
    // "VB(input output,band average,summing period,factor,adjustment)".
    void GetTitle(std::string& title) const override;
    platform::ui::COLORREF GetColor() const override { return middleStyle.m_penColor; }
    // The common items, 366 band average, 367 summing period (each read as 1
    // when below), 368 deviation factor, 369 low band adjustment; the
    // Median, Upper and Lower styles; the value scale; the input reference;
    // the drawing tools.
    static const StudyRecord& Record();

    // Both divide and count bars: never below 1.
    int32_t bandAverage = 8;
    int32_t summingPeriod = 13;
    double deviationFactor = 3.55;
    double lowBandAdjustment = 0.9;

private:
    // "input output,band average,summing period,factor,adjustment".
    std::string Parameters() const;
};
