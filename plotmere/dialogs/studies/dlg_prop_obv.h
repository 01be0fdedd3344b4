#pragma once

#include <cstdint>

#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/dialogs/studies/line_study_dialog.h"

struct OBVValues {
    int32_t display = 0;       // the short display list: 0 "Line", 1 "Histogram"
    int32_t risingVolume = 0;  // "Calculate Using Only Expanding Volume (QOBV)"
    CPlotStyle line;
};

// "On Balance Volume": line or histogram, the rising-volume variant and the
// line.
class CDlgPropOBV final : public LineStudyDialog<OBVValues> {
public:
    static constexpr int32_t IDD = 195;
    static constexpr int32_t kRisingVolume = 1171;
    static const dialogs::DialogDecl& Declaration();

    CDlgPropOBV();
};
