#pragma once

#include <cstdint>

#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/dialogs/studies/line_study_dialog.h"

struct AdaptiveMovingAverageValues {
    int32_t length = 1;
    int32_t fastest = 1;
    int32_t slowest = 1;
    CPlotStyle line;
};

// "Adaptive Moving Average": the input, the length, the fastest and slowest
// periods (each 1 to 1000) and the line.
class CDlgPropAdaptiveMA final : public LineStudyDialog<AdaptiveMovingAverageValues> {
public:
    static constexpr int32_t IDD = 193;
    static constexpr int32_t kFastest = 1076;
    static constexpr int32_t kSlowest = 1078;
    static const dialogs::DialogDecl& Declaration();

    CDlgPropAdaptiveMA();
};
