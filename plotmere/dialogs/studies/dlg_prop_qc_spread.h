#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/gdi/color_ref.h"
#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/dialogs/studies/lines_study_dialog.h"
#include "plotmere/dialogs/studies/study_controls.h"

struct QCSpreadValues {
    dialogs::BandValues bands;
    platform::ui::COLORREF zeroLineColor = 0;  // kColorNone: "Transparent"
    std::string interval;
    CPlotStyle spreadLine;
    CPlotStyle signalLine;
};

// "Quenlor Crossover Spread (QC Spread)": the band group over the band list
// (with the spread's line), the zero line's colour (or "Transparent"), the
// interval and the signal line. Its lengths are fixed and not offered.
class CDlgPropQCSpread final : public LinesStudyDialog<QCSpreadValues> {
public:
    static constexpr int32_t IDD = 1571;
    static constexpr int32_t kZeroLineColor = 1048;
    static const dialogs::DialogDecl& Declaration();

    CDlgPropQCSpread();
};
