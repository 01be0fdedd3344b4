#pragma once

#include <cstdint>

#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/dialogs/studies/line_study_dialog.h"

struct PSARValues {
    double start = 0.0;
    double maximum = 0.0;
    double increment = 0.0;
    CPlotStyle line;
};

// "Parabolic SAR": the acceleration factor's start, maximum and increment,
// and the line (its markers).
class CDlgPropPSAR final : public LineStudyDialog<PSARValues> {
public:
    static constexpr int32_t IDD = 209;
    static constexpr int32_t kStart = 1070;
    static constexpr int32_t kMaximum = 1134;
    static constexpr int32_t kIncrement = 1135;
    static const dialogs::DialogDecl& Declaration();

    CDlgPropPSAR();
};
