#pragma once

#include <cstdint>

#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/dialogs/studies/line_study_dialog.h"
#include "plotmere/dialogs/studies/study_controls.h"

struct WilliamsRValues {
    int32_t length = 1;
    int32_t inverted = 0;  // "Invert Output (100 - R)"
    dialogs::BandValues bands;
    CPlotStyle line;
};

// "Williams %R": the length, whether the output is inverted, the band group
// over the band list and the line.
class CDlgPropWilliamsR final : public LineStudyDialog<WilliamsRValues> {
public:
    static constexpr int32_t IDD = 244;
    static constexpr int32_t kInverted = 1042;
    static const dialogs::DialogDecl& Declaration();

    CDlgPropWilliamsR();
};
