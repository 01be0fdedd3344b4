#pragma once

#include <cstdint>

#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/dialogs/studies/lines_study_dialog.h"

struct QPASValues {
    int32_t length = 1;
    CPlotStyle sellLine;
    CPlotStyle buyLine;
    CPlotStyle oscillatorLine;
    CPlotStyle signalLine;
    CPlotStyle zeroLine;
};

// "Quenlor Price Action Setup": the input, the length (a number-only edit
// without a range; the owner keeps it at least 1) and the sell, buy,
// oscillator, signal and zero lines. The signal's length is fixed and not
// offered.
class CDlgPropQPAS final : public LinesStudyDialog<QPASValues> {
public:
    static constexpr int32_t IDD = 1574;
    // The samples of the fourth and fifth lines and their "Edit..." buttons,
    // after the three every dialog shares.
    static constexpr int32_t kFourthSample = 1049;
    static constexpr int32_t kFourthSampleEdit = 1056;
    static constexpr int32_t kFifthSample = 1050;
    static constexpr int32_t kFifthSampleEdit = 1057;
    static const dialogs::DialogDecl& Declaration();

    CDlgPropQPAS();
};
