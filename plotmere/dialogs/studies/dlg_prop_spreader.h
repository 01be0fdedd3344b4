#pragma once

#include <cstdint>

#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/dialogs/studies/line_study_dialog.h"
#include "plotmere/dialogs/studies/study_controls.h"

struct SpreaderValues {
    double multiplierOne = 1.0;
    double multiplierTwo = 1.0;
    int32_t logOne = 0;
    int32_t logTwo = 0;
    int32_t mode = 0;  // the operation list: 0 divide, 1 subtract
    dialogs::BandValues bands;
    CPlotStyle line;
};

// "Spreader": the two sources, each with its "Factor:" and "Log", the spread
// operation between them; the band group over the seven display types (band
// values -1000 to 1000); the line.
class CDlgPropSpreader final : public LineStudyDialog<SpreaderValues> {
public:
    static constexpr int32_t IDD = 243;
    static constexpr int32_t kOperation = 1055;
    static constexpr int32_t kFactorOne = 1209;
    static constexpr int32_t kLogOne = 1210;
    static constexpr int32_t kFactorTwo = 1211;
    static constexpr int32_t kLogTwo = 1212;
    static const dialogs::DialogDecl& Declaration();

    CDlgPropSpreader();
};
