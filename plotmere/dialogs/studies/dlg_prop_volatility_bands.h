#pragma once

#include <cstdint>

#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/dialogs/studies/lines_study_dialog.h"

// The middle line is the median.
struct VolatilityBandsValues : BandLines {
    int32_t bandAverage = 1;
    int32_t summingPeriod = 1;
    double deviationFactor = 0.0;
    double lowBandAdjustment = 0.0;
};

// "Volatility Bands": the input, the band average and the summing period
// (whole numbers, unchecked: the owner keeps them at 1 or more), the
// deviation factor and the low band adjustment, and the upper band's, the
// lower band's and the median's styles.
class CDlgPropVolatilityBands final : public LinesStudyDialog<VolatilityBandsValues> {
public:
    static constexpr int32_t IDD = 1573;
    static constexpr int32_t kBandAverage = 1332;
    static constexpr int32_t kSummingPeriod = 1333;
    static constexpr int32_t kDeviationFactor = 1334;
    static constexpr int32_t kLowBandAdjustment = 1335;
    static const dialogs::DialogDecl& Declaration();

    CDlgPropVolatilityBands();
};
