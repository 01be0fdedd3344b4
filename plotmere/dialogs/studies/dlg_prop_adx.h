#pragma once

#include <cstdint>

#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/dialogs/studies/lines_study_dialog.h"

struct ADXValues {
    int32_t dmiPeriod = 1;
    int32_t adxPeriod = 1;
    int32_t showDMI = 0;  // "Display +DI and -DI"
    int32_t showADX = 0;  // "Display ADX"
    CPlotStyle plusLine;
    CPlotStyle minusLine;
    CPlotStyle adxLine;
};

// "Average Directional Movement (ADX-DMI)": the DMI period and the ADX's
// smoothing (each 1 to 1000), which lines show, and the +DI, -DI and ADX
// lines.
class CDlgPropADX final : public LinesStudyDialog<ADXValues> {
public:
    static constexpr int32_t IDD = 205;
    static constexpr int32_t kSmoothing = 1069;
    static constexpr int32_t kShowDMI = 1129;
    static constexpr int32_t kShowADX = 1130;
    static const dialogs::DialogDecl& Declaration();

    CDlgPropADX();
};
