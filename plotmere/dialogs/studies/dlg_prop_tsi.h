#pragma once

#include <cstdint>

#include "platform/ui/gdi/color_ref.h"
#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/dialogs/studies/lines_study_dialog.h"

struct TSIValues {
    int32_t firstPeriod = 1;
    int32_t secondPeriod = 1;
    int32_t signalPeriod = 1;
    int32_t showHistogram = 0;  // "Display Histogram"
    int32_t showLines = 0;      // "Overlay TSI and Signal"
    int32_t trendColumns = 0;   // "Color Background"
    int32_t useThreshold = 0;   // "Values must change by at least"
    double threshold = 0.0;
    platform::ui::COLORREF positiveColor = 0;
    platform::ui::COLORREF crossedUpColor = 0;
    platform::ui::COLORREF negativeColor = 0;
    platform::ui::COLORREF crossedDownColor = 0;
    CPlotStyle tsiLine;
    CPlotStyle signalLine;
    CPlotStyle histogramLine;
};

// "True Strength Index": the three lengths (each 1 to 500), the histogram
// check and what it enables (the overlay check, the histogram's "Edit...",
// the trend columns and their four colours), the threshold a change must
// reach (0 to 100) and the TSI, signal and histogram lines.
class CDlgPropTSI final : public LinesStudyDialog<TSIValues> {
public:
    static constexpr int32_t IDD = 212;
    static constexpr int32_t kPositive = 1142;
    static constexpr int32_t kCrossedUp = 1143;
    static constexpr int32_t kNegative = 1146;
    static constexpr int32_t kCrossedDown = 1147;
    static const dialogs::DialogDecl& Declaration();

    CDlgPropTSI();
};
