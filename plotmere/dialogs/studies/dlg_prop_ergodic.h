#pragma once

#include <cstdint>

#include "platform/ui/gdi/color_ref.h"
#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/dialogs/studies/lines_study_dialog.h"

struct ErgodicValues {
    int32_t firstPeriod = 1;
    int32_t secondPeriod = 1;
    int32_t signalPeriod = 1;
    int32_t showHistogram = 0;  // "Display Histogram"
    int32_t showLines = 0;      // "Overlay (Display both the Osc and the Histogram)"
    platform::ui::COLORREF zeroLineColor = 0;
    CPlotStyle eoLine;
    CPlotStyle signalLine;
    CPlotStyle histogramLine;
};

// "Ergodic Oscillator": the three lengths (each 1 to 500), the histogram
// check and the overlay check it enables, the zero line's colour and the
// oscillator, signal and histogram lines.
class CDlgPropErgodic final : public LinesStudyDialog<ErgodicValues> {
public:
    static constexpr int32_t IDD = 210;
    static constexpr int32_t kZeroLineColor = 1048;
    static const dialogs::DialogDecl& Declaration();

    CDlgPropErgodic();
};
