#pragma once

#include <cstdint>

#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/dialogs/studies/line_study_dialog.h"
#include "plotmere/dialogs/studies/study_controls.h"

struct BATValues {
    int32_t lengthOne = 7;
    int32_t lengthTwo = 7;
    int32_t invertOne = 0;
    int32_t invertTwo = 0;
    dialogs::BandValues bands;
    CPlotStyle line;
};

// "BAT": two data series, each with its source, length and "Invert"; the
// band group over the seven display types (band values -100 to 100); the
// line.
class CDlgPropBAT final : public LineStudyDialog<BATValues> {
public:
    static constexpr int32_t IDD = 1561;
    static constexpr int32_t kLengthOne = 1072;
    static constexpr int32_t kLengthOneSpin = 1073;
    static constexpr int32_t kLengthTwo = 1074;
    static constexpr int32_t kLengthTwoSpin = 1075;
    static constexpr int32_t kInvertOne = 1318;
    static constexpr int32_t kInvertTwo = 1319;
    static const dialogs::DialogDecl& Declaration();

    CDlgPropBAT();
};
