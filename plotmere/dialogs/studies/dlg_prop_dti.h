#pragma once

#include <cstdint>

#include "platform/ui/gdi/color_ref.h"
#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/dialogs/studies/line_study_dialog.h"

struct DTIValues {
    int32_t firstPeriod = 1;
    int32_t secondPeriod = 1;
    int32_t thirdPeriod = 1;
    int32_t trendColumns = 0;  // "Color Background"
    int32_t useThreshold = 0;  // "Values must change by at least"
    double threshold = 0.0;
    // Above zero rising ("Higher:") and falling ("Lower:"), below zero
    // falling and rising.
    platform::ui::COLORREF risingPositiveColor = 0;
    platform::ui::COLORREF fallingPositiveColor = 0;
    platform::ui::COLORREF fallingNegativeColor = 0;
    platform::ui::COLORREF risingNegativeColor = 0;
    CPlotStyle line;
};

// "Directional Trend Index": the three EMA lengths (each 1 to 500), the
// trend columns with their four colours, the threshold a change must reach
// (0 to 100) and the line.
class CDlgPropDTI final : public LineStudyDialog<DTIValues> {
public:
    static constexpr int32_t IDD = 211;
    static constexpr int32_t kRisingPositive = 1139;
    static constexpr int32_t kFallingPositive = 1141;
    static constexpr int32_t kFallingNegative = 1144;
    static constexpr int32_t kRisingNegative = 1145;
    static const dialogs::DialogDecl& Declaration();

    CDlgPropDTI();
};
