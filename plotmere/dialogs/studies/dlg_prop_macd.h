#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/gdi/color_ref.h"
#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/dialogs/studies/lines_study_dialog.h"

struct MACDValues {
    int32_t fast = 1;
    int32_t slow = 1;
    int32_t signal = 1;
    int32_t showHistogram = 0;       // "Display Histogram"
    int32_t linesWithHistogram = 0;  // "Overlay (Display both the MACD and the Histogram)"
    platform::ui::COLORREF zeroLineColor = 0;  // kColorNone: "Transparent"
    std::string interval;
    CPlotStyle macdLine;
    CPlotStyle signalLine;
    CPlotStyle histogramLine;
};

// "MACD": the input, the fast, slow and signal lengths (each 1 to 1000),
// whether the histogram shows and whether the lines show with it, the zero
// line's colour (or "Transparent"), the interval and the MACD, signal and
// histogram lines.
class CDlgPropMACD final : public LinesStudyDialog<MACDValues> {
public:
    static constexpr int32_t IDD = 191;
    static constexpr int32_t kFast = 1072;
    static constexpr int32_t kSlow = 1074;
    static constexpr int32_t kSignal = 1076;
    static constexpr int32_t kShowHistogram = 1137;
    static constexpr int32_t kLinesWithHistogram = 1138;
    static constexpr int32_t kZeroLineColor = 1048;
    static const dialogs::DialogDecl& Declaration();

    CDlgPropMACD();
};
