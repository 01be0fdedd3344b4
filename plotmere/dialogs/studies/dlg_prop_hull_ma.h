#pragma once

#include <cstdint>

#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/dialogs/studies/line_study_dialog.h"

struct HullMovingAverageValues {
    int32_t length = 1;
    CPlotStyle line;
};

// "Hull Moving Average": the input, the length and the line.
class CDlgPropHullMA final : public LineStudyDialog<HullMovingAverageValues> {
public:
    static constexpr int32_t IDD = 298;
    static const dialogs::DialogDecl& Declaration();

    CDlgPropHullMA();
};
