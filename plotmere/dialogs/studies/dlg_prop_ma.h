#pragma once

#include <cstdint>

#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/dialogs/studies/line_study_dialog.h"

struct MovingAverageValues {
    int32_t length = 1;
    int32_t offset = 0;
    int32_t averageType = 0;  // the list's index: 0 simple, 1 exponential, 2 weighted
    CPlotStyle line;
};

// "Moving Average": the input, the length, the forward offset, the average
// type and the line.
class CDlgPropMA final : public LineStudyDialog<MovingAverageValues> {
public:
    static constexpr int32_t IDD = 189;
    static const dialogs::DialogDecl& Declaration();

    CDlgPropMA();
};
