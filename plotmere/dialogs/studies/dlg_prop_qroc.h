#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/gdi/color_ref.h"
#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/dialogs/studies/lines_study_dialog.h"

struct QROCValues {
    platform::ui::COLORREF aboveColor = 0;  // the shading above zero
    platform::ui::COLORREF belowColor = 0;  // and below it
    std::string interval;
    CPlotStyle qrocLine;
    CPlotStyle signalLine;
};

// "Quenlor Rate Of Change": the input, the colours of the shading above and
// below zero, the interval and the QROC and signal lines.
class CDlgPropQROC final : public LinesStudyDialog<QROCValues> {
public:
    static constexpr int32_t IDD = 1563;
    static constexpr int32_t kAboveColor = 1034;
    static constexpr int32_t kBelowColor = 1037;
    static const dialogs::DialogDecl& Declaration();

    CDlgPropQROC();
};
