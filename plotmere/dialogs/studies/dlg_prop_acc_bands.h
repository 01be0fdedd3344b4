#pragma once

#include <cstdint>

#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/dialogs/studies/lines_study_dialog.h"

// The middle line is the midpoint.
struct AccBandsValues : BandLines {
    int32_t length = 1;
    int32_t showBands = 0;
    int32_t showMidpoint = 0;
};

// "Acceleration Bands": the length (1 to 1000), whether the bands and the
// midpoint show, and the upper band's, the lower band's and the midpoint's
// styles.
class CDlgPropAccBands final : public LinesStudyDialog<AccBandsValues> {
public:
    static constexpr int32_t IDD = 218;
    static constexpr int32_t kShowBands = 1130;
    static constexpr int32_t kShowMidpoint = 1131;
    static const dialogs::DialogDecl& Declaration();

    CDlgPropAccBands();
};
