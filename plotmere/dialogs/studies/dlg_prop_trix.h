#pragma once

#include <cstdint>

#include "platform/ui/gdi/color_ref.h"
#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/dialogs/studies/lines_study_dialog.h"

struct TRIXValues {
    int32_t period = 1;
    int32_t signalPeriod = 1;
    int32_t logarithmic = 0;    // "Use Log of value."
    int32_t alternative = 0;    // "Use n-period offset"
    int32_t showHistogram = 0;  // "Display Histogram"
    int32_t showLines = 0;      // "Overlay (Display both the TRIX and the Histogram)"
    platform::ui::COLORREF zeroLineColor = 0;
    CPlotStyle trixLine;
    CPlotStyle signalLine;
    CPlotStyle histogramLine;
};

// "TRIX": the input, the length (1 to 1000) and smoothing (1 to 1000), the
// histogram and overlay checks, the logarithm and offset checks, the zero
// line's colour and the TRIX, signal and histogram lines.
class CDlgPropTRIX final : public LinesStudyDialog<TRIXValues> {
public:
    static constexpr int32_t IDD = 242;
    static constexpr int32_t kSmoothing = 1076;
    static constexpr int32_t kLogarithmic = 1208;
    static constexpr int32_t kAlternative = 1209;
    static constexpr int32_t kZeroLineColor = 1048;
    static const dialogs::DialogDecl& Declaration();

    CDlgPropTRIX();
};
