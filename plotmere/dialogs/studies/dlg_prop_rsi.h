#pragma once

#include <cstdint>
#include <string>

#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/dialogs/studies/line_study_dialog.h"
#include "plotmere/dialogs/studies/study_controls.h"

struct RSIValues {
    int32_t length = 1;
    dialogs::BandValues bands;
    std::string interval;  // the interval combo's text: "*", minutes, "Daily" ...
    CPlotStyle line;
};

// "RSI": the length (its spin keeps 1..1000, OK takes any number, the owner
// keeps it at least 1), the band group over the band list, the interval and
// the line.
class CDlgPropRSI final : public LineStudyDialog<RSIValues> {
public:
    static constexpr int32_t IDD = 190;
    static const dialogs::DialogDecl& Declaration();

    CDlgPropRSI();
};
