#pragma once

#include <cstdint>

#include "platform/ui/gdi/color_ref.h"
#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/dialogs/studies/lines_study_dialog.h"

struct EOMValues {
    int32_t period = 1;  // "Smoothing:"
    int32_t method = 0;  // the average-type list: simple, exponential, weighted
    platform::ui::COLORREF zeroLineColor = 0;
    CPlotStyle eomLine;
    CPlotStyle signalLine;
};

// "Ease of Movement": the smoothing period (1 to 1000) and its average type,
// the zero line's colour, the EOM and signal lines.
class CDlgPropEOM final : public LinesStudyDialog<EOMValues> {
public:
    static constexpr int32_t IDD = 208;
    static constexpr int32_t kPeriod = 1076;
    static constexpr int32_t kPeriodSpin = 1077;
    static constexpr int32_t kZeroLineColor = 1048;
    static const dialogs::DialogDecl& Declaration();

    CDlgPropEOM();
};
