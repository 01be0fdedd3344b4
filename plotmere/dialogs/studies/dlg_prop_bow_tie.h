#pragma once

#include <cstdint>

#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/dialogs/studies/lines_study_dialog.h"

struct BowTieValues {
    int32_t length1 = 1;
    int32_t length2 = 1;
    int32_t length3 = 1;
    CPlotStyle line1;
    CPlotStyle line2;
    CPlotStyle line3;
};

// "Bow Tie": the input, the three averages' lengths (each 1 to 1000) and
// their lines.
class CDlgPropBowTie final : public LinesStudyDialog<BowTieValues> {
public:
    static constexpr int32_t IDD = 200;
    static constexpr int32_t kLength1 = 1072;
    static constexpr int32_t kLength2 = 1074;
    static constexpr int32_t kLength3 = 1076;
    static const dialogs::DialogDecl& Declaration();

    CDlgPropBowTie();
};
