#pragma once

#include <cstdint>

#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/dialogs/studies/lines_study_dialog.h"

struct QBBValues {
    int32_t showZeroLine = 0;  // "Zero Line"
    CPlotStyle qbbLine;
    CPlotStyle signalLine;
    CPlotStyle zeroLine;
};

// "QBB": the "QBB", signal and zero lines and whether the zero line shows.
// The symbols and lengths are the study's own and not offered.
class CDlgPropQBB final : public LinesStudyDialog<QBBValues> {
public:
    static constexpr int32_t IDD = 253;
    static constexpr int32_t kZeroLine = 1269;
    static const dialogs::DialogDecl& Declaration();

    CDlgPropQBB();
};
