#pragma once

#include <cstdint>

#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/dialogs/studies/lines_study_dialog.h"

// The middle line is the basis line.
struct BollingerValues : BandLines {
    int32_t length = 1;
    double width = 0.0;  // "Std Dev:"
    int32_t showBasis = 0;
};

// "Bollinger Bands": the input, the length (1 to 1000), the bands' width in
// standard deviations, the upper band's, the lower band's and the basis
// line's styles, and whether the basis line shows ("Display" beside it).
class CDlgPropBollinger final : public LinesStudyDialog<BollingerValues> {
public:
    static constexpr int32_t IDD = 196;
    static constexpr int32_t kWidth = 1107;
    static constexpr int32_t kShowBasis = 1078;
    static const dialogs::DialogDecl& Declaration();

    CDlgPropBollinger();
};
