#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/gdi/color_ref.h"
#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/dialogs/studies/lines_study_dialog.h"

struct QCValues {
    platform::ui::COLORREF zeroLineColor = 0;  // kColorNone: "Transparent"
    std::string interval;
    CPlotStyle firstLine;
    CPlotStyle secondLine;
};

// "QC": the zero line's colour (or "Transparent"), the interval and the two
// crossover lines. Its lengths are fixed and not offered.
class CDlgPropQC final : public LinesStudyDialog<QCValues> {
public:
    static constexpr int32_t IDD = 1570;
    static constexpr int32_t kZeroLineColor = 1048;
    static const dialogs::DialogDecl& Declaration();

    CDlgPropQC();
};
