#pragma once

#include <cstdint>

#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/dialogs/studies/line_study_dialog.h"

struct ATRValues {
    int32_t period = 1;
    int32_t shift = 0;
    int32_t method = 0;  // the average-type list: simple, exponential, weighted
    CPlotStyle line;
};

// "Average True Range": the period (1 to 1000), the shift (0 to 500), the
// average type and the line.
class CDlgPropATR final : public LineStudyDialog<ATRValues> {
public:
    static constexpr int32_t IDD = 240;
    static const dialogs::DialogDecl& Declaration();

    CDlgPropATR();
};
