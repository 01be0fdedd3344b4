#pragma once

#include <cstdint>

#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/dialogs/studies/lines_study_dialog.h"
#include "plotmere/dialogs/studies/study_controls.h"

struct AroonValues {
    int32_t period = 1;
    dialogs::BandValues bands;
    CPlotStyle highLine;
    CPlotStyle lowLine;
};

// "Aroon": the length (1 to 1000), the band group over the band list and the
// high and low lines.
class CDlgPropAroon final : public LinesStudyDialog<AroonValues> {
public:
    static constexpr int32_t IDD = 1559;
    static const dialogs::DialogDecl& Declaration();

    CDlgPropAroon();
};
