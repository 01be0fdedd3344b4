#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/gdi/color_ref.h"
#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/dialogs/studies/line_study_dialog.h"
#include "plotmere/dialogs/studies/study_controls.h"

struct QZLMValues {
    dialogs::BandValues bands;
    platform::ui::COLORREF zeroLineColor = 0;  // kColorNone: "Transparent"
    std::string interval;
    CPlotStyle line;
};

// "Quenlor Zero Lag Momentum (QZLM)": the band group over the band list, the
// zero line's colour (or "Transparent"), the interval and the line.
class CDlgPropQZLM final : public LineStudyDialog<QZLMValues> {
public:
    static constexpr int32_t IDD = 1569;
    static constexpr int32_t kZeroLineColor = 1048;
    static const dialogs::DialogDecl& Declaration();

    CDlgPropQZLM();
};
