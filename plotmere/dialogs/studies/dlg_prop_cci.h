#pragma once

#include <cstdint>

#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/dialogs/studies/line_study_dialog.h"
#include "plotmere/dialogs/studies/study_controls.h"

struct CCIValues {
    int32_t length = 1;
    dialogs::BandValues bands;
    CPlotStyle line;
};

// "CCI": the input, the length, the band group over the band list and the
// line.
class CDlgPropCCI final : public LineStudyDialog<CCIValues> {
public:
    static constexpr int32_t IDD = 299;
    static const dialogs::DialogDecl& Declaration();

    CDlgPropCCI();
};
